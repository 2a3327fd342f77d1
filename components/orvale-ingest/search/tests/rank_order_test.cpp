/*
 * Checks that each of the three search sort helpers orders its keys by the documented fields.
 */
#include <gtest/gtest.h>

#include <vector>

#include "orvale-ingest/search/rank_order.hpp"

namespace orvale::ingest {
namespace {

TEST(QueryHitOrder, ScoreThenTimeThenPosition) {
  // Traced: score 2.0 comes first (position 9), then the 1.5 hits by time, 50 (position 7) before
  // the two at 100, which tie and so go by position, 2 then 4; score 0.0 (position 0) comes last.
  std::vector<QueryHitKey> v{{1.5, 100, 4}, {2.0, 300, 9}, {1.5, 50, 7}, {1.5, 100, 2}, {0.0, 0, 0}};
  sort_query_hits(v, [](const QueryHitKey& k) { return k; });
  std::vector<std::uint64_t> positions;
  for (const auto& k : v) positions.push_back(k.position);
  EXPECT_EQ(positions, (std::vector<std::uint64_t>{9, 7, 2, 4, 0}));
}

TEST(ReportMessageOrder, TimeThenConversationThenMessage) {
  // Traced: time 2 comes first; the three at time 5 go by conversation, 0 before 1, and the two in
  // conversation 0 go by message number, 1 then 3.
  std::vector<ReportMessageKey> v{{5, 1, 0}, {5, 0, 3}, {2, 9, 9}, {5, 0, 1}};
  sort_report_messages(v, [](const ReportMessageKey& k) { return k; });
  EXPECT_EQ(v, (std::vector<ReportMessageKey>{{2, 9, 9}, {5, 0, 1}, {5, 0, 3}, {5, 1, 0}}));
}

TEST(SearchResultOrder, TimeThenPosition) {
  std::vector<SearchResultKey> v{{7, 2}, {3, 8}, {7, 1}};
  sort_search_results(v, [](const SearchResultKey& k) { return k; });
  EXPECT_EQ(v, (std::vector<SearchResultKey>{{3, 8}, {7, 1}, {7, 2}}));
}

}  // namespace
}  // namespace orvale::ingest
