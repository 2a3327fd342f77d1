#pragma once
#include <cstddef>
#include <vector>

#include "orvale-ingest/model/message.hpp"

namespace orvale::ingest {

// Keeps the messages with a text whose sender index is below `participant_count`; keeps their order.
void searchable_messages(std::vector<Message>& messages, std::size_t participant_count);

}  // namespace orvale::ingest
