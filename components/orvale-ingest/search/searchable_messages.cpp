/*
 * Filters a message list in place down to the messages that search can use.
 */
#include "orvale-ingest/search/searchable_messages.hpp"

namespace orvale::ingest {

void searchable_messages(std::vector<Message>& messages, std::size_t participant_count) {
  // A message goes if its text is empty or its sender index is not below `participant_count`;
  // survivors keep their order.
  std::erase_if(messages, [&](const Message& m) { return m.text.empty() || m.sender >= participant_count; });
}

}  // namespace orvale::ingest
