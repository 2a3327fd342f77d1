/*
 * Checks the conversation JSON format end to end. The writer must produce exact golden bytes, with
 * a fixed member order and escaping, and written values must read back equal. The text parser and
 * the tree reader (from_tree) must agree on accepted inputs and report the listed error messages.
 * The import id is the SHA-256 of the written text.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/crypto/sha256.hpp"
#include "orvale-ingest/model/conversation.hpp"
#include "orvale-ingest/testing/json_test_support.hpp"

namespace orvale::ingest {
namespace {

using test::error_text;
using test::from_tree;

Conversation whatsapp_chat() {
  Conversation c;
  c.source = SourceKind::whatsapp;
  c.participants = {Person{true, {Handle::me()}, std::nullopt, false}, Person{false, {}, "Ann \"A\"", false}};
  Message m;
  m.source_id = "wa:1";
  m.sender = 1;
  m.sent_at = 1700000000;
  m.text = "line\n\"q\"\x01 caf\xC3\xA9";
  m.kind = MessageKind::text;
  c.messages = {m};
  // Appears in the golden text as "edits":{"edited":[0,1],"unsent":[0,0]}, after blank.
  c.edits = Edits{{0, 1}, {0, 0}};
  return c;
}

// Golden bytes; the digest was computed with sha256sum over exactly these bytes.
constexpr const char* kWhatsappText =
    R"({"source":"whatsapp","participants":[{"is_self":true,"handles":[{"type":"me"}],"name":null},)"
    R"({"is_self":false,"handles":[],"name":"Ann \"A\""}],"messages":[{"source_id":"wa:1","sender":1,)"
    R"("sent_at":1700000000,"text":"line\n\"q\"\u0001 café","kind":"text"}],"blank":[0,0],)"
    R"("edits":{"edited":[0,1],"unsent":[0,0]}})";
constexpr const char* kWhatsappDigest = "652a1e2c2c95db52c9f1917423a2463ee399175a3d885a085fba98cfdf92b7b5";

TEST(ConversationWrite, GoldenBytes) { EXPECT_EQ(write_conversation_json(whatsapp_chat()), kWhatsappText); }

// With nothing optional set, only the three required members and the default blank [0,0] are
// written: blank is never omitted.
TEST(ConversationWrite, OnlyRequiredMembersThenBlank) {
  Conversation c;
  c.source = SourceKind::sms;
  EXPECT_EQ(write_conversation_json(c), R"({"source":"sms","participants":[],"messages":[],"blank":[0,0]})");
}

// Optional descriptors come out in declaration order (recording, document, journal, reactions)
// before blank. Reaction maps are written in key order, so "emoji" precedes "love". UINT64_MAX is
// written as its full decimal value, and negative timestamps are kept.
TEST(ConversationWrite, DescriptorsAndReactionsInDeclarationOrder) {
  Conversation c;
  c.source = SourceKind::imessage;
  c.recording = RecordingInfo{-86400, RecordedAtBasis::user, 1500, TranscribedBy::service, false};
  c.document = DocumentInfo{DocumentKind::eml, "Re: x", -1, DatedAtBasis::header};
  c.journal = JournalInfo{JournalApp::mood_log, TextRecognition::device};
  c.reactions = std::vector<ReactionCounts>{{{"love", 2}, {"emoji", 1}}, {}};
  c.blank = {UINT64_MAX, 3};
  EXPECT_EQ(write_conversation_json(c),
            R"({"source":"imessage","participants":[],"messages":[],)"
            R"("recording":{"recorded_at":-86400,"recorded_at_basis":"user","duration_ms":1500,"transcribed_by":"service","times_estimated":false},)"
            R"("document":{"kind":"eml","subject":"Re: x","dated_at":-1,"dated_at_basis":"header"},)"
            R"("journal":{"app":"mood_log","text_recognition":"device"},)"
            R"("reactions":[{"emoji":1,"love":2},{}],"blank":[18446744073709551615,3]})");
  auto back = parse_conversation_json(write_conversation_json(c));
  ASSERT_TRUE(back) << back.error().text();
  EXPECT_EQ(*back, c);
}

// Each input is read both from text and through the tree, and both results must match and rewrite
// the same. The cases show that members may come in any order, that explicit nulls for optional
// members are accepted, and that an unknown key such as "Blank" (case differs) is ignored, leaving
// blank at [0,0]. They also show that a sequence form may stop after the third element, and that a
// 4-element recording defaults times_estimated to false. For a duplicate reaction key, the last
// value wins (4).
TEST(ConversationRead, TolerancesAndDefaults) {
  const struct {
    const char* input;
    const char* rewritten;
  } cases[] = {
      {R"( {"messages":[],"participants":[],"source":"x","recording":null,"document":null,"journal":null,"reactions":null,"edits":null,"Blank":[1]} )",
       R"({"source":"x","participants":[],"messages":[],"blank":[0,0]})"},
      {R"(["x",[],[]])", R"({"source":"x","participants":[],"messages":[],"blank":[0,0]})"},
      {R"(["recording",[],[],[0,"user",5,"device"],null])",
       R"({"source":"recording","participants":[],"messages":[],"recording":{"recorded_at":0,"recorded_at_basis":"user","duration_ms":5,"transcribed_by":"device","times_estimated":false},"blank":[0,0]})"},
      {R"({"source":"imessage","participants":[],"messages":[],"reactions":[{"like":1,"like":4}]})",
       R"({"source":"imessage","participants":[],"messages":[],"reactions":[{"like":4}],"blank":[0,0]})"},
  };
  for (const auto& c : cases) {
    auto text = parse_conversation_json(c.input);
    ASSERT_TRUE(text) << c.input << ": " << text.error().text();
    EXPECT_EQ(write_conversation_json(*text), c.rewritten) << c.input;
    auto tree = from_tree<Conversation>(c.input);
    ASSERT_TRUE(tree) << c.input << ": " << tree.error().text();
    EXPECT_EQ(*tree, *text) << c.input;
  }
}

struct Case {
  const char* input;
  const char* error;
};

// Text errors carry line and column and are reported in reading order. A null `messages` fails on
// its type before the duplicate is seen, while two null `recording` members fail as a duplicate. A
// 10-element sequence fails as trailing characters rather than by length.
TEST(ConversationRead, TextErrors) {
  const Case cases[] = {
      {"{}", "missing field `source` at line 1 column 2"},
      {R"({"source":"sms"})", "missing field `participants` at line 1 column 16"},
      {R"({"source":"sms","participants":[],"messages":null,"messages":[]})",
       "invalid type: unit value, expected a sequence at line 1 column 49"},
      {R"({"source":"sms","messages":null,"messages":[]})", "invalid type: unit value, expected a sequence at line 1 column 31"},
      {R"({"recording":null,"recording":null})", "duplicate field `recording` at line 1 column 29"},
      {R"(["sms",[]])", "invalid length 2, expected struct Conversation with 9 elements at line 1 column 10"},
      {R"(["sms",[],[],null,null,null,null,[0,0],null,1])", "trailing characters at line 1 column 45"},
      {R"({"source":"sms","participants":[],"messages":[],"blank":null})",
       "invalid type: unit value, expected an array of length 2 at line 1 column 60"},
      {R"({"source":"sms","participants":[],"messages":[],"blank":[1]})",
       "invalid length 1, expected an array of length 2 at line 1 column 59"},
      {R"({"source":"sms","participants":[],"messages":[],"blank":[1,-1]})",
       "invalid value: integer `-1`, expected u64 at line 1 column 61"},
      {R"({"source":"sms","participants":[],"messages":[],"recording":{"recorded_at":0}})",
       "missing field `recorded_at_basis` at line 1 column 77"},
      {R"({"source":"sms","participants":[],"messages":[],"document":{"kind":"eml","subject":"","dated_at":1.0,"dated_at_basis":"header"}})",
       "invalid type: floating point `1.0`, expected i64 at line 1 column 100"},
      {R"({"source":"sms","participants":[],"messages":[]} x)", "trailing characters at line 1 column 50"},
      {"7", "invalid type: integer `7`, expected struct Conversation at line 1 column 1"},
      {R"({"x":{"deep":[1,{"a":[]}]},"source":"sms","participants":[],"messages":[],"y":[1,}})",
       "expected value at line 1 column 82"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_text(parse_conversation_json(c.input)), c.error) << c.input;
}

// The tree reader reports no position, and reports sequence lengths as counts rather than as
// trailing characters.
TEST(ConversationRead, TreeErrors) {
  const Case cases[] = {
      {R"(["sms",[],[],null,null,null,null,[0,0],null,1])", "invalid length 10, expected 9 elements in sequence"},
      {R"(["sms",[],[],null,null,null,null,[0,0,0]])", "invalid length 3, expected 2 elements in sequence"},
      {R"({"source":"sms","participants":[],"messages":[],"reactions":[[]]})", "invalid type: sequence, expected a map"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_text(from_tree<Conversation>(c.input)), c.error) << c.input;
}

// Participant order is part of the text, so reordering participants changes the text and therefore
// the digest.
TEST(ConversationRead, ParticipantOrderChangesTheText) {
  Conversation a = whatsapp_chat();
  Conversation b = a;
  std::swap(b.participants[0], b.participants[1]);
  EXPECT_NE(write_conversation_json(a), write_conversation_json(b));
}

TEST(ConversationWrite, ImportIdIsTheDigestOfTheText) {
  EXPECT_EQ(sha256_hex(write_conversation_json(whatsapp_chat())), kWhatsappDigest);
}

}  // namespace
}  // namespace orvale::ingest
