/*
 * Lists, in ascending order, the indices of the conversations whose source is a recording, each
 * widened to uint64.
 */
#include "orvale-ingest/request/participant_ids.hpp"

namespace orvale::ingest {

std::vector<std::uint64_t> recording_conversation_positions(const std::vector<Conversation>& conversations) {
  std::vector<std::uint64_t> positions;
  for (std::size_t i = 0; i < conversations.size(); ++i) {
    if (conversations[i].source == SourceKind::recording) positions.push_back(i);
  }
  return positions;
}

}  // namespace orvale::ingest
