/*
 * Tests two classifiers: source_kind_of_id, which maps a Message to a SourceKind from the prefix
 * of its source_id, and ensure_one_to_one, which refuses group conversations with a GroupChat
 * error.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/model/source_ids.hpp"

namespace orvale::ingest {
namespace {

// A prefix counts only with exact case and a colon after it. "X:", "xa:1", "x", "whatsapp" with no
// colon and "" all fall back to imessage, while "sms:" with nothing after the colon is still sms.
TEST(SourceKindOfId, Prefixes) {
  const struct {
    std::string id;
    SourceKind kind;
  } cases[] = {
      {"x:12345", SourceKind::x},
      {"X:12345", SourceKind::imessage},
      {"xa:1", SourceKind::imessage},
      {"x", SourceKind::imessage},
      {"sms:", SourceKind::sms},
      {"smsa:1", SourceKind::imessage},
      {"", SourceKind::imessage},
      {"whatsapp:3", SourceKind::whatsapp},
      {"slack:C1", SourceKind::slack},
      {"teams:1", SourceKind::teams},
      {"messenger:1", SourceKind::messenger},
      {"instagram:1", SourceKind::instagram},
      {"snapchat:1", SourceKind::snapchat},
      {"telegram:1", SourceKind::telegram},
      {"discord:1", SourceKind::discord},
      {"linkedin:1", SourceKind::linkedin},
      {"p:5B0C0C5E-guid", SourceKind::imessage},
      {"whatsapp", SourceKind::imessage},
  };
  for (const auto& c : cases) {
    Message m;
    m.source_id = c.id;
    EXPECT_EQ(source_kind_of_id(m), c.kind) << c.id;
  }
}

// Only is_self is set; every other member keeps its default.
Person person(bool is_self) {
  Person p;
  p.is_self = is_self;
  return p;
}

// For chat sources the cases fail whenever there are two or more participants who are not the
// user, whether or not the user is present. Empty and user-only chats pass. Recording, email,
// document and journal pass whatever the count.
TEST(EnsureOneToOne, CountsTheOtherParticipantsOfChats) {
  const struct {
    std::string name;
    SourceKind source;
    std::vector<bool> selves;
    bool ok;
  } cases[] = {
      {"user and two others", SourceKind::whatsapp, {true, false, false}, false},
      {"user and one other", SourceKind::whatsapp, {true, false}, true},
      {"two people, neither the user", SourceKind::whatsapp, {false, false}, false},
      {"nobody", SourceKind::imessage, {}, true},
      {"only the user", SourceKind::sms, {true}, true},
      {"recording with three speakers", SourceKind::recording, {true, false, false, false}, true},
      {"e-mail thread", SourceKind::email, {false, false, false}, true},
      {"document", SourceKind::document, {false, false}, true},
      {"journal", SourceKind::journal, {false, false}, true},
      {"slack group", SourceKind::slack, {true, false, false}, false},
  };
  for (const auto& c : cases) {
    Conversation conversation;
    conversation.source = c.source;
    for (const bool s : c.selves) conversation.participants.push_back(person(s));
    const auto result = ensure_one_to_one(conversation);
    EXPECT_EQ(result.has_value(), c.ok) << c.name;
    // A refusal must carry the GroupChat kind, not just any error.
    if (!result) {
      EXPECT_EQ(result.error().kind(), IngestError::Kind::GroupChat) << c.name;
    }
  }
}

}  // namespace
}  // namespace orvale::ingest
