/*
 * Pins down the two listing sorts: saved chats newest import first with ties kept in stored order,
 * and linked sources by position, then key.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "orvale-ingest/store/listing_order.hpp"

namespace orvale::ingest {
namespace {

TEST(SavedChatOrder, LatestImportFirstKeepingTheStoredOrderOfTies) {
  std::vector<SavedChat> chats(4);
  const UtcSecond times[] = {10, 30, 10, 20};
  for (std::size_t i = 0; i < chats.size(); ++i) {
    chats[i].id = fmt::format("c{}", i);
    chats[i].imported_at = times[i];
  }
  sort_saved_chats(chats);
  std::vector<std::string> ids;
  for (const auto& c : chats) ids.push_back(c.id);
  // The times 10, 30, 10, 20 give c1 (30), then c3 (20), then c0 before c2, the tied pair in their
  // stored order.
  EXPECT_EQ(ids, (std::vector<std::string>{"c1", "c3", "c0", "c2"}));
}

TEST(LinkedSourceOrder, ByPositionThenKey) {
  std::vector<LinkedSource> v{{1, "b"}, {0, "z"}, {1, "a"}, {0, "Z"}};
  sort_linked_sources(v);
  // Keys compare by bytes, so "Z" comes before "z".
  EXPECT_EQ(v, (std::vector<LinkedSource>{{0, "Z"}, {0, "z"}, {1, "a"}, {1, "b"}}));
}

}  // namespace
}  // namespace orvale::ingest
