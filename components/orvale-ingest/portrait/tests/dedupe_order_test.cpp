/*
 * Tests the candidate order and the removal of marked messages, using small conversations built
 * from a source kind and a list of message times.
 */
#include <gtest/gtest.h>

#include <vector>

#include "orvale-ingest/portrait/dedupe_order.hpp"

namespace orvale::ingest {
namespace {

// The conversations have no participants; the order and the removal read only the source, the
// times and the positions.
Conversation conversation(SourceKind source, std::vector<UtcSecond> times) {
  Conversation c;
  c.source = source;
  for (std::size_t i = 0; i < times.size(); ++i) {
    Message m;
    m.source_id = std::to_string(i);
    m.sent_at = times[i];
    c.messages.push_back(m);
  }
  return c;
}

TEST(DedupeOrder, JournalFirstDocumentLastThenTimeThenPositions) {
  const std::vector<Conversation> list{
      conversation(SourceKind::whatsapp, {100, 50}),   // 0
      conversation(SourceKind::document, {1}),         // 1: oldest, still last
      conversation(SourceKind::journal, {900}),        // 2: newest, still first
      conversation(SourceKind::imessage, {100, 100}),  // 3
  };
  std::vector<MessagePosition> candidates{{1, 0}, {3, 1}, {0, 0}, {3, 0}, {2, 0}, {0, 1}};
  sort_dedupe_candidates(list, candidates);
  // Journal 2 comes first. Band 1 follows by time: (0,1) at 50, then the three messages at 100 by
  // conversation and message index. The document comes last.
  EXPECT_EQ(candidates, (std::vector<MessagePosition>{{2, 0}, {0, 1}, {0, 0}, {3, 0}, {3, 1}, {1, 0}}));
  EXPECT_FALSE(dedupe_order(list, {0, 0}, {0, 0}));  // strict
  EXPECT_TRUE(dedupe_order(list, {2, 0}, {1, 0}));
  EXPECT_FALSE(dedupe_order(list, {1, 0}, {2, 0}));
}

TEST(RemoveMarkedMessages, RemovesByOriginalPositionKeepingOrder) {
  std::vector<Conversation> list{conversation(SourceKind::journal, {1, 2, 3, 4}), conversation(SourceKind::sms, {5, 6})};
  // Conversation 0 loses messages 0 and 2, leaving times 2 and 4; conversation 1 loses message 0,
  // leaving 6.
  const MarkedMessages marked{{0, 2}, {1, 0}, {0, 0}};
  for (std::size_t i = 0; i < list.size(); ++i) remove_marked_messages(list[i], i, marked);
  ASSERT_EQ(list[0].messages.size(), 2u);
  EXPECT_EQ(list[0].messages[0].sent_at, 2);
  EXPECT_EQ(list[0].messages[1].sent_at, 4);
  ASSERT_EQ(list[1].messages.size(), 1u);
  EXPECT_EQ(list[1].messages[0].sent_at, 6);

  auto unchanged = conversation(SourceKind::sms, {1, 2});
  // An empty mark set leaves the conversation equal to a fresh build.
  remove_marked_messages(unchanged, 0, {});
  EXPECT_EQ(unchanged, conversation(SourceKind::sms, {1, 2}));
}

}  // namespace
}  // namespace orvale::ingest
