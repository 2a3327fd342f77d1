#pragma once
// The orders in which the sources store lists what it holds.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "orvale-ingest/model/store_index.hpp"

namespace orvale::ingest {

// The saved-chat list, the latest import first; equal times keep the list's stored order.
void sort_saved_chats(std::vector<SavedChat>& chats);

// The stored sources of one job or report as (position, stored-source key): by position, then key.
using SourcePosition = std::pair<std::uint64_t, std::string>;
void sort_source_positions(std::vector<SourcePosition>& sources);

}  // namespace orvale::ingest
