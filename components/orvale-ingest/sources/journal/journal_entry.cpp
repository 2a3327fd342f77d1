/*
 * Lists where the undated entries sit in a list of journal entries.
 */
#include "orvale-ingest/sources/journal/journal_entry.hpp"

namespace orvale::ingest {

// Each index whose date is absent, in ascending order; an empty list gives an empty result.
std::vector<std::uint64_t> undated_entry_positions(const std::vector<JournalEntry>& entries) {
  std::vector<std::uint64_t> positions;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].date) positions.push_back(i);
  }
  return positions;
}

}  // namespace orvale::ingest
