/*
 * Tests for merge_conversations. `imessage` puts the partner first and `whatsapp` puts the user
 * first, so the expected sender indices show the remapping. `placed` reduces a result to id,
 * sender and time. The cases cover time ordering with minute rounding, repeated ids, unchanged
 * targets on failure, edit sums, and the fields a merge leaves alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvale-ingest/sources/merge/merge.hpp"

namespace orvale::ingest {
namespace {

Person self_person() { return Person{true, {Handle::me()}, std::nullopt, false}; }
Person other_person(std::string label) { return Person{false, {Handle::raw(label)}, label, false}; }

// Every test message carries the text "t", so a merged message can be checked for its content.
Message message(std::string id, std::uint64_t sender, UtcSecond at) {
  Message m;
  m.source_id = std::move(id);
  m.sender = sender;
  m.sent_at = at;
  m.text = "t";
  return m;
}

// Messages: the partner first, then the user, as the Messages reader may order them.
Conversation imessage(std::vector<Message> messages) {
  Conversation c;
  c.source = SourceKind::imessage;
  c.participants = {other_person("+15550001"), self_person()};
  c.messages = std::move(messages);
  return c;
}

// Sender 0 here is the user, who is index 1 in `imessage`; sender 1 is the partner, who is index 0
// there.
Conversation whatsapp(std::vector<Message> messages, std::optional<Edits> edits = std::nullopt) {
  Conversation c;
  c.source = SourceKind::whatsapp;
  c.participants = {self_person(), other_person("Ann")};
  c.messages = std::move(messages);
  c.edits = edits;
  return c;
}

struct Placed {
  std::string id;
  std::uint64_t sender;
  UtcSecond at;
  bool operator==(const Placed&) const = default;
};

// Lets gtest print Placed values in failure messages.
void PrintTo(const Placed& p, std::ostream* os) { *os << "{" << p.id << ", " << p.sender << ", " << p.at << "}"; }

std::vector<Placed> placed(const Conversation& c) {
  std::vector<Placed> out;
  for (const auto& m : c.messages) out.push_back({m.source_id, m.sender, m.sent_at});
  return out;
}

// The static_assert guards the cases that rely on k10h having no seconds.
constexpr UtcSecond k10h = 1'700'000'400;  // a whole minute (10:00:00 of some day, say)
static_assert(k10h % 60 == 0);

TEST(MergeConversations, NoOthersLeavesEvenAForeignTargetAlone) {
  Conversation target = whatsapp({message("a", 0, 5)});
  const Conversation before = target;
  ASSERT_TRUE(merge_conversations(target, {}));
  EXPECT_EQ(target, before);
}

TEST(MergeConversations, OrdersAndPlacesMessages) {
  struct Case {
    const char* name;
    std::vector<Message> messages;  // the target's, senders as in `imessage`
    std::vector<Message> whatsapp;  // senders as in `whatsapp`
    std::vector<Placed> expected;
  };
  // In the third case, w1 at k10h - 59 has seconds and follows m1 exactly. w2 at k10h ties by
  // minute with m2 at k10h + 20, and because WhatsApp gave the previous message, w2 goes first. In
  // the last case, -60 and -50 both floor to minute -1; the tie sends m first and raises w to -50.
  const std::vector<Case> cases{
      {"a whole-minute WhatsApp time compares by minute and is raised to the Messages time before it",
       {message("m", 1, k10h + 30)},
       {message("w", 1, k10h)},
       {{"m", 1, k10h + 30}, {"w", 0, k10h + 30}}},
      {"a WhatsApp time with seconds compares by seconds and keeps its time",
       {message("m", 1, k10h + 30)},
       {message("w", 1, k10h + 15)},
       {{"w", 0, k10h + 15}, {"m", 1, k10h + 30}}},
      {"equal minutes continue with the list that gave the previous message",
       {message("m1", 0, k10h - 60), message("m2", 0, k10h + 20)},
       {message("w1", 0, k10h - 59), message("w2", 0, k10h)},
       {{"m1", 0, k10h - 60}, {"w1", 1, k10h - 59}, {"w2", 1, k10h}, {"m2", 0, k10h + 20}}},
      {"a whole-minute WhatsApp time after a Messages time of the minute before keeps its time",
       {message("m", 0, k10h - 1)},
       {message("w", 0, k10h)},
       {{"m", 0, k10h - 1}, {"w", 1, k10h}}},
      {"both lists are sorted first, stably",
       {message("m2", 0, 300), message("m1", 0, 100), message("m1b", 0, 100)},
       {message("w2", 0, 250), message("w1", 0, 130)},
       {{"m1", 0, 100}, {"m1b", 0, 100}, {"w1", 1, 130}, {"w2", 1, 250}, {"m2", 0, 300}}},
      {"a sender outside the participants is the partner",
       {},
       {message("w", 7, 10)},
       {{"w", 0, 10}}},
      {"before 1970 minutes round toward negative infinity",
       {message("m", 0, -50)},
       {message("w", 1, -60)},
       {{"m", 0, -50}, {"w", 0, -50}}},
  };
  // Each case merges a single WhatsApp import into a fresh target.
  for (const auto& c : cases) {
    Conversation target = imessage(c.messages);
    const std::vector<Conversation> others{whatsapp(c.whatsapp)};
    ASSERT_TRUE(merge_conversations(target, others)) << c.name;
    EXPECT_EQ(placed(target), c.expected) << c.name;
  }
}

// "shared" appears twice because a Messages id blocks nothing. Only the first "w" survives (time
// 20, user sender 0 mapped to 1); the second at 40 is dropped.
TEST(MergeConversations, RepeatedWhatsAppIdsCountOnceButMessagesIdsDoNotBlock) {
  Conversation target = imessage({message("shared", 0, 10)});
  const std::vector<Conversation> others{whatsapp({message("w", 0, 20), message("shared", 1, 30)}),
                                         whatsapp({message("w", 1, 40), message("x", 0, 50)})};
  ASSERT_TRUE(merge_conversations(target, others));
  EXPECT_EQ(placed(target), (std::vector<Placed>{{"shared", 0, 10}, {"w", 1, 20}, {"shared", 0, 30}, {"x", 1, 50}}));
}

// Each bad input is a valid helper conversation changed in exactly one way.
TEST(MergeConversations, FailuresLeaveTheTargetAsItWas) {
  Conversation group = whatsapp({message("g", 0, 1)});
  group.participants.push_back(other_person("Bob"));
  Conversation two_others = imessage({});
  two_others.participants.push_back(other_person("Bob"));
  Conversation no_self = imessage({});
  no_self.participants = {other_person("Ann")};
  Conversation only_self = imessage({});
  only_self.participants = {self_person()};
  Conversation nobody = imessage({});
  nobody.participants.clear();
  Conversation not_imessage = imessage({});
  not_imessage.source = SourceKind::sms;
  Conversation not_whatsapp = whatsapp({});
  not_whatsapp.source = SourceKind::telegram;

  struct Case {
    const char* name;
    Conversation target;
    std::vector<Conversation> others;
    IngestError::Kind error;
  };
  const std::vector<Case> cases{
      {"target is not Messages", not_imessage, {whatsapp({})}, IngestError::Kind::SourceShape},
      {"another is not WhatsApp", imessage({}), {whatsapp({}), not_whatsapp}, IngestError::Kind::SourceShape},
      {"target has no participants", nobody, {whatsapp({})}, IngestError::Kind::SourceShape},
      {"target is a group", two_others, {whatsapp({})}, IngestError::Kind::GroupChat},
      {"target has no user", no_self, {whatsapp({})}, IngestError::Kind::SourceShape},
      {"target has only the user", only_self, {whatsapp({})}, IngestError::Kind::NoOtherParticipant},
      {"a WhatsApp group after a good import", imessage({message("m", 0, 1)}),
       {whatsapp({message("w", 0, 2)}, Edits{{1, 1}, {1, 1}}), group}, IngestError::Kind::GroupChat},
  };
  // Comparing the copy with `c.target` shows nothing changed. This includes the last case, where a
  // valid import with edits comes before the group that fails.
  for (const auto& c : cases) {
    Conversation target = c.target;
    const auto result = merge_conversations(target, c.others);
    ASSERT_FALSE(result) << c.name;
    EXPECT_EQ(result.error().kind(), c.error) << c.name;
    EXPECT_EQ(target, c.target) << c.name;
  }
}

// Absent edits are skipped. The second merge sums to 10+1+0=11, 20+2+1=23, 30+3+0=33 and
// 40+4+1=45. The third merge has no edits anywhere, so the result stays absent.
TEST(MergeConversations, EditCountersAreAddedUp) {
  Conversation target = imessage({});
  const std::vector<Conversation> only_whatsapp{whatsapp({}, Edits{{1, 2}, {3, 4}}), whatsapp({})};
  ASSERT_TRUE(merge_conversations(target, only_whatsapp));
  EXPECT_EQ(target.edits, (Edits{{1, 2}, {3, 4}}));

  target.edits = Edits{{10, 20}, {30, 40}};
  const std::vector<Conversation> two{whatsapp({}, Edits{{1, 2}, {3, 4}}), whatsapp({}, Edits{{0, 1}, {0, 1}})};
  ASSERT_TRUE(merge_conversations(target, two));
  EXPECT_EQ(target.edits, (Edits{{11, 23}, {33, 45}}));

  Conversation none = imessage({});
  ASSERT_TRUE(merge_conversations(none, std::vector<Conversation>{whatsapp({})}));
  EXPECT_EQ(none.edits, std::nullopt);
}

// Reactions, blank counts and participants keep the target's values, and the other conversation's
// blank counts are ignored. messages[1] is the WhatsApp message at time 2.
TEST(MergeConversations, OnlyMessagesAndEditsChange) {
  Conversation target = imessage({message("m", 0, 1)});
  target.reactions = std::vector<ReactionCounts>{{{"love", 1}}, {}};
  target.blank = {2, 3};
  Conversation other = whatsapp({message("w", 0, 2)});
  other.blank = {9, 9};
  ASSERT_TRUE(merge_conversations(target, std::vector<Conversation>{other}));
  EXPECT_EQ(target.reactions, (std::vector<ReactionCounts>{{{"love", 1}}, {}}));
  EXPECT_EQ(target.blank, (CountPair{2, 3}));
  EXPECT_EQ(target.participants, imessage({}).participants);
  ASSERT_EQ(target.messages.size(), 2u);
  EXPECT_EQ(target.messages[1].text, "t");
}

}  // namespace
}  // namespace orvale::ingest
