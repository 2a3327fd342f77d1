#include <gtest/gtest.h>

#include "orvale-ingest/sources/journal/journal_entry.hpp"

namespace orvale::ingest {
namespace {

TEST(UndatedEntryPositions, ListsTheEntriesWithoutDate) {
  const EntryDate dated{1'600'000'000, DatePrecision::day};
  std::vector<JournalEntry> entries(3);
  entries[0].date = dated;
  entries[2].date = dated;
  entries[1].suggested = SuggestedDate{dated, SuggestedFrom::text};  // a suggestion does not date it
  EXPECT_EQ(undated_entry_positions(entries), (std::vector<std::uint64_t>{1}));
  entries[0].date.reset();
  EXPECT_EQ(undated_entry_positions(entries), (std::vector<std::uint64_t>{0, 1}));
  EXPECT_TRUE(undated_entry_positions({}).empty());
}

}  // namespace
}  // namespace orvale::ingest
