/*
 * Tests the conversion of stored Messages dates and the reading of one conversation from a fixture
 * database. ReadConversation builds a chat.db in a temporary folder with two handles, a one-to-one
 * chat and a group chat. Each test adds rows through add(), then calls read() or read_ok(), which
 * load the index afresh and run read_imessage_conversation. The checks cover messages,
 * participants, reactions, blank counts and edit counts. ReadOlderConversation repeats a case on a
 * table without the audio and date_edited columns.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "orvale-ingest/sources/imessage/apple_time.hpp"
#include "orvale-ingest/sources/imessage/conversation.hpp"
#include "orvale-ingest/sources/imessage/index.hpp"
#include "orvale-ingest/sources/imessage/tests/chat_db_fixture.hpp"
#include "orvale-ingest/sources/imessage/tests/typedstream_blobs.hpp"

namespace orvale::ingest {
namespace {

using testing::AttachmentRow;
using testing::ChatDb;
using testing::MessageRow;
using test::TempFolder;
using testing_blobs::body_blob;

// The Unix time that a stored date of zero maps to, as the first AppleTime case checks.
constexpr std::int64_t kAppleEpoch = 978'307'200;
constexpr std::int64_t kT = 1'700'000'000;  // a Unix time the messages are sent around
// Style values given to the one-to-one chat and the group chat.
constexpr std::int64_t kOneToOne = 45;
constexpr std::int64_t kGroup = 43;

// A stored seconds date for Unix time `t`.
std::int64_t at(std::int64_t t) { return t - kAppleEpoch; }

const AttachmentRow kPhoto{"image/jpeg", "IMG_1.JPG", "~/Library/Messages/Attachments/IMG_1.JPG"};
const AttachmentRow kClip{"audio/x-m4a", "Audio Message.caf", "~/Library/Messages/Attachments/Audio Message.caf"};
const AttachmentRow kPdf{"application/pdf", "plan.pdf", "/a/plan.pdf"};

// The cases show that magnitudes below 100'000'000'000 are read as seconds and larger ones as
// nanoseconds, floored toward negative infinity. For example, -100'000'000'001 ns floors to -101
// s, giving 978'307'099, and INT64_MIN floors to -9'223'372'037 s.
TEST(AppleTime, SecondsAndNanosecondsSince2001) {
  const struct {
    std::int64_t stored, unix_time;
  } cases[] = {
      {0, 978'307'200},
      {694'224'000, 1'672'531'200},
      {694'224'000'000'000'000, 1'672'531'200},
      {-100'000'000'001, 978'307'099},      // nanoseconds, rounded down
      {-100'000'000'000, 978'307'100},      // a whole second of nanoseconds
      {99'999'999'999, 99'999'999'999 + 978'307'200},   // the largest seconds value
      {100'000'000'000, 978'307'300},       // the smallest nanoseconds value
      {-99'999'999'999, -99'999'999'999 + 978'307'200},
      {INT64_MIN, -9'223'372'037 + 978'307'200},
  };
  for (const auto& c : cases) EXPECT_EQ(apple_time_to_unix(c.stored), c.unix_time) << c.stored;
}

// Builds an expected Message with just the fields the comparisons set; `sender` is an index into
// the conversation's participants.
Message message(std::string id, std::uint64_t sender, UtcSecond t, std::string text, MessageKind kind) {
  Message m;
  m.source_id = std::move(id);
  m.sender = sender;
  m.sent_at = t;
  m.text = std::move(text);
  m.kind = kind;
  return m;
}

class ReadConversation : public ::testing::Test {
 protected:
  // Ann (handle 1) in one-to-one chat 1; Ann and Bob (handle 2) in group chat 2.
  explicit ReadConversation(testing::MessagesSchema schema = {}) : db_(dir_ / "chat.db", schema) {
    db_.handle(1, "+15551234567").handle(2, "bob@example.com");
    db_.chat(1, kOneToOne, {1}).chat(2, kGroup, {1, 2});
  }

  // Loads the index on each call, so rows added and books_ set after construction are seen. On a
  // load failure it records a failed expectation and forwards the error.
  IngestResult<Conversation> read(ConversationRef ref = ConversationRef::of_chat(1), DateRange range = {}) {
    auto source = load_messages_index(db_.path(), books_, "US");
    EXPECT_TRUE(source) << (source ? "" : display_error_text(source.error()));
    if (!source) return std::unexpected(source.error());
    return read_imessage_conversation(*source, ref, range);
  }

  // On failure it records the error and returns an empty Conversation, so the test goes on to fail
  // its own checks.
  Conversation read_ok(ConversationRef ref = ConversationRef::of_chat(1), DateRange range = {}) {
    auto c = read(ref, range);
    EXPECT_TRUE(c) << (c ? "" : display_error_text(c.error()));
    return c ? std::move(*c) : Conversation{};
  }

  std::int64_t add(std::int64_t chat, MessageRow row) {
    // Fills an empty guid with G1, G2, … because the column is UNIQUE NOT NULL.
    if (row.guid.empty()) row.guid = fmt::format("G{}", ++guids_);
    return db_.message(chat, row);
  }

  TempFolder dir_;
  ChatDb db_;
  std::vector<std::filesystem::path> books_;
  int guids_ = 0;
};

// The contact's formatted number matches handle "+15551234567", which makes Ann's name "Ann Lee".
// Message B loses its \r and trailing space. C has no text but an image, so it is kept with empty
// text. T is a tapback from me, so it appears only as a "love" under participant 0 and not in
// messages.
TEST_F(ReadConversation, BuildsTheWholeConversation) {
  testing::write_address_book(dir_ / "book.abcddb", testing::AddressBookLayout::mac,
                              {testing::ContactRow{4, "Ann", "Lee", {}, {"+1 (555) 123-4567"}, {}}});
  books_ = {dir_ / "book.abcddb"};
  add(1, {.guid = "A", .text = "hello", .handle_id = 1, .date = at(kT)});
  add(1, {.guid = "B", .text = "hi Ann\r\nhow are you ", .from_me = true, .date = at(kT + 60)});
  add(1, {.guid = "C", .handle_id = 1, .date = at(kT + 120), .attachments = {kPhoto}});
  add(1, {.guid = "T", .handle_id = 1, .from_me = true, .date = at(kT + 130), .associated_type = 2000});

  Conversation expected;
  expected.source = SourceKind::imessage;
  expected.participants = {Person{true, {Handle::me()}, std::nullopt, false},
                           Person{false, {Handle::raw("+15551234567")}, "Ann Lee", false}};
  expected.messages = {message("imessage:A", 1, kT, "hello", MessageKind::text),
                       message("imessage:B", 0, kT + 60, "hi Ann\nhow are you", MessageKind::text),
                       message("imessage:C", 1, kT + 120, "", MessageKind::image)};
  // One ReactionCounts per participant in participant order: me first, then Ann.
  expected.reactions = std::vector<ReactionCounts>{{{"love", 1}}, {}};
  expected.blank = {0, 0};
  // Both pairs are present and zero because the default schema has date_edited.
  expected.edits = Edits{{0, 0}, {0, 0}};
  EXPECT_EQ(read_ok(), expected);
}

// The body is used only when the text column is NULL or empty. Text of spaces is kept, trimmed to
// "", and the body is ignored. Each case carries kPdf so a blank result is kept as a message
// instead of dropped.
TEST_F(ReadConversation, TextComesFromTheColumnThenTheBody) {
  const struct {
    const char* name;
    std::optional<std::string> text;
    std::optional<std::string> body;
    std::string expected;
  } cases[] = {
      {"text column", "plain", body_blob("ignored"), "plain"},
      {"empty text, body holds text", "", body_blob("from body"), "from body"},
      {"no text, body holds text", std::nullopt, body_blob("  spaced  "), "spaced"},
      {"text of spaces wins over the body", "   ", body_blob("body"), ""},
      {"normalised", "a\rb\xEF\xBF\xBC" "c\xE2\x80\x8E", std::nullopt, "a\nbc"},
  };
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    add(1, {.text = c.text, .body = c.body, .handle_id = 1, .date = at(kT), .attachments = {kPdf}});
    expected.push_back(c.expected);
  }
  const auto conversation = read_ok();
  ASSERT_EQ(conversation.messages.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(conversation.messages[i].text, expected[i]) << cases[i].name;
}

TEST_F(ReadConversation, InvalidUtf8InTheTextIsReplaced) {
  // Written with raw SQL so the stored text can end in a byte that isn't valid UTF-8; the reader
  // replaces that byte with the replacement sequence.
  db_.sql().exec(
      "INSERT INTO message (ROWID, guid, text, handle_id, date) VALUES (1, 'g', CAST(X'6F6BFF' AS TEXT), 1, 0);"
      "INSERT INTO chat_message_join VALUES (1, 1, 0);");
  EXPECT_EQ(read_ok().messages.at(0).text, "ok\xEF\xBF\xBD");
}

// CountPair is {own, others}. Own blanks are "", a body of spaces, the unsent "oops", and the
// edited "". Others' blanks are " \n ", an unreadable body, and the unsent "gone". Only "kept" and
// "fixed" remain. "gone" counts as unsent but not edited, although it has date_edited.
TEST_F(ReadConversation, BlankUnsentAndEditedCounts) {
  add(1, {.text = "kept", .handle_id = 1, .date = at(kT)});
  add(1, {.text = " \n ", .handle_id = 1, .date = at(kT)});                          // blank, others
  add(1, {.text = "", .from_me = true, .date = at(kT)});                              // blank, own
  add(1, {.body = body_blob("   "), .from_me = true, .date = at(kT)});                // blank, own
  add(1, {.body = "garbage", .handle_id = 1, .date = at(kT)});                        // blank, others
  add(1, {.text = "oops", .from_me = true, .date = at(kT), .date_retracted = 5});     // blank + unsent, own
  add(1, {.text = "fixed", .handle_id = 1, .date = at(kT), .date_edited = 7});        // edited, kept
  add(1, {.text = "", .from_me = true, .date = at(kT), .date_edited = 9});            // edited, blank, own
  add(1, {.text = "gone", .handle_id = 1, .date = at(kT), .date_edited = 1, .date_retracted = 2});  // unsent, not edited
  const auto conversation = read_ok();
  EXPECT_EQ(conversation.messages.size(), 2u);
  EXPECT_EQ(conversation.blank, (CountPair{4, 3}));
  EXPECT_EQ(conversation.edits, (Edits{.edited = {1, 1}, .unsent = {1, 1}}));
}

// The window is [kT, kT+10): "at end" at kT+10 falls outside it, and only the blank at kT+5 is
// counted. A nullopt bound leaves that side open.
TEST_F(ReadConversation, TheWindowIsStartInclusiveEndExclusive) {
  add(1, {.text = "before", .handle_id = 1, .date = at(kT - 1)});
  add(1, {.text = "at start", .handle_id = 1, .date = at(kT)});
  add(1, {.text = "", .handle_id = 1, .date = at(kT + 5)});  // blank inside
  add(1, {.text = "at end", .handle_id = 1, .date = at(kT + 10)});
  add(1, {.text = "", .handle_id = 1, .date = at(kT + 11)});  // blank outside: not counted
  const auto conversation = read_ok(ConversationRef::of_chat(1), {kT, kT + 10});
  ASSERT_EQ(conversation.messages.size(), 1u);
  EXPECT_EQ(conversation.messages[0].text, "at start");
  EXPECT_EQ(conversation.blank, (CountPair{0, 1}));
  EXPECT_EQ(read_ok(ConversationRef::of_chat(1), {std::nullopt, kT}).messages.at(0).text, "before");
  EXPECT_EQ(read_ok(ConversationRef::of_chat(1), {kT + 10, std::nullopt}).messages.at(0).text, "at end");
}

// Sorting uses the converted second with ties kept in insertion order. Sorting by raw stored value
// would put "seconds" first. "earlier" floors to 1'672'531'199, and "same second" floors to
// 1'672'531'200 despite its half second.
TEST_F(ReadConversation, BothDateFormsAndStableTimeOrder) {
  add(1, {.text = "nanoseconds", .handle_id = 1, .date = 694'224'000'000'000'000});
  add(1, {.text = "seconds", .handle_id = 1, .date = 694'224'000});
  add(1, {.text = "earlier", .handle_id = 1, .date = 694'223'999'999'999'999});
  add(1, {.text = "same second", .from_me = true, .date = 694'224'000'500'000'000});
  const auto conversation = read_ok();
  std::vector<std::pair<std::string, UtcSecond>> got;
  for (const auto& m : conversation.messages) got.emplace_back(m.text, m.sent_at);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, UtcSecond>>{{"earlier", 1'672'531'199},
                                                                  {"nanoseconds", 1'672'531'200},
                                                                  {"seconds", 1'672'531'200},
                                                                  {"same second", 1'672'531'200}}));
}

// An image, by MIME type or by file name, wins over a clip. A clip among several attachments is
// voice only when the audio flag is set. A lone clip is voice whatever the flag. `attachment`
// carries the clip's file name only for voice, and stays nullopt when that name is missing.
TEST_F(ReadConversation, KindsFromAttachments) {
  const AttachmentRow named_clip{std::nullopt, "memo.m4a", "/x/memo.m4a"};
  const AttachmentRow unnamed_clip{"audio/amr", std::nullopt, std::nullopt};
  const AttachmentRow image_by_name{"application/octet-stream", "scan.HEIC", "/x/scan.HEIC"};
  const struct {
    const char* name;
    std::vector<AttachmentRow> attachments;
    bool audio_flag;
    MessageKind kind;
    std::optional<std::string> attachment;
  } cases[] = {
      {"photo with a clip", {kClip, kPhoto}, true, MessageKind::image, std::nullopt},
      {"image by its name", {image_by_name}, false, MessageKind::image, std::nullopt},
      {"clip among two, flag 0", {kPdf, kClip}, false, MessageKind::attachment, std::nullopt},
      {"clip among two, flag 1", {kPdf, kClip}, true, MessageKind::voice, kClip.filename},
      {"the only clip", {kClip}, false, MessageKind::voice, kClip.filename},
      {"audio by its name", {named_clip}, false, MessageKind::voice, "/x/memo.m4a"},
      {"audio without a file name", {unnamed_clip}, false, MessageKind::voice, std::nullopt},
      {"a document", {kPdf}, true, MessageKind::attachment, std::nullopt},
  };
  for (const auto& c : cases) add(1, {.handle_id = 1, .date = at(kT), .attachments = c.attachments, .audio = c.audio_flag});
  const auto conversation = read_ok();
  ASSERT_EQ(conversation.messages.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(conversation.messages[i].kind, cases[i].kind) << cases[i].name;
    EXPECT_EQ(conversation.messages[i].attachment, cases[i].attachment) << cases[i].name;
  }
  // Every case has no text yet counts as no blank.
  EXPECT_EQ(conversation.blank, (CountPair{0, 0})) << "an attachment keeps a message without text";
}

TEST_F(ReadConversation, VoiceMessagesGetTheirTranscript) {
  // With a clip and empty text, the transcript is the text, trimmed. With a caption it is joined
  // after a newline. With a PDF it is ignored. A body that can't be parsed leaves "".
  add(1, {.text = "", .body = body_blob("", "  see you at six "), .handle_id = 1, .date = at(kT), .attachments = {kClip}});
  add(1, {.text = "caption", .body = body_blob("caption", "words"), .handle_id = 1, .date = at(kT + 1), .attachments = {kClip}});
  add(1, {.text = "note", .body = body_blob("note", "not a voice message"), .handle_id = 1, .date = at(kT + 2),
          .attachments = {kPdf}});
  add(1, {.body = "no transcript", .handle_id = 1, .date = at(kT + 3), .attachments = {kClip}});
  const auto conversation = read_ok();
  ASSERT_EQ(conversation.messages.size(), 4u);
  EXPECT_EQ(conversation.messages[0].text, "see you at six");
  EXPECT_EQ(conversation.messages[1].text, "caption\nwords");
  EXPECT_EQ(conversation.messages[2].text, "note");
  EXPECT_EQ(conversation.messages[3].text, "");
}

// Handle 77 has no handle row. In the one-to-one chat its message is credited to the other
// participant, index 1. In the group it is dropped and counted as another's blank, while Bob is
// participant 2.
TEST_F(ReadConversation, AHandleMissingFromTheHandleTable) {
  add(1, {.text = "one to one", .handle_id = 77, .date = at(kT)});
  add(2, {.text = "group", .handle_id = 77, .date = at(kT)});
  add(2, {.text = "from bob", .handle_id = 2, .date = at(kT)});
  const auto direct = read_ok();
  ASSERT_EQ(direct.messages.size(), 1u);
  EXPECT_EQ(direct.messages[0].sender, 1u);
  const auto group = read_ok(ConversationRef::of_chat(2));
  ASSERT_EQ(group.messages.size(), 1u);
  EXPECT_EQ(group.messages[0].text, "from bob");
  EXPECT_EQ(group.messages[0].sender, 2u);
  EXPECT_EQ(group.blank, (CountPair{0, 1}));
}

// Reading by contact joins the one-to-one chats whose handles match the contact's phone or email:
// chats 1, 3 and 4, but not group chat 2. The handles are listed in handle-id order 1, 3, 4, and
// the messages are merged by time across chats.
TEST_F(ReadConversation, ParticipantsOfAContactAcrossItsChats) {
  testing::write_address_book(dir_ / "book.abcddb", testing::AddressBookLayout::iphone,
                              {testing::ContactRow{9, "Ann", {}, {}, {"5551234567"}, {"ann@example.com"}}});
  books_ = {dir_ / "book.abcddb"};
  db_.handle(3, "ann@example.com").handle(4, "555-123-4567").chat(3, kOneToOne, {3}).chat(4, kOneToOne, {4});
  add(3, {.text = "mail", .handle_id = 3, .date = at(kT + 2)});
  add(1, {.text = "phone", .handle_id = 1, .date = at(kT + 1)});
  add(4, {.text = "same number", .handle_id = 4, .date = at(kT)});
  add(2, {.text = "group, not read", .handle_id = 1, .date = at(kT)});
  const auto conversation = read_ok(ConversationRef::of_contact("record:0:9"));
  EXPECT_EQ(conversation.participants.size(), 2u);
  EXPECT_EQ(conversation.participants.at(1),
            (Person{false, {Handle::raw("+15551234567"), Handle::raw("ann@example.com"), Handle::raw("555-123-4567")},
                    "Ann", false}));
  std::vector<std::string> texts;
  for (const auto& m : conversation.messages) texts.push_back(m.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"same number", "phone", "mail"}));
}

// In group chat 2 the participants are me, Ann and Bob, so counts land at indices 0, 1 and 2.
// Codes the reader has no name for go under "unlisted". The 3001 row, the row past the window end
// of kT+50, and handle 77 are not counted.
TEST_F(ReadConversation, TapbacksAreCountedPerParticipant) {
  add(2, {.text = "hello", .handle_id = 1, .date = at(kT)});
  const struct {
    std::int64_t type;
    std::int64_t handle;
    bool from_me;
    std::int64_t date;
  } tapbacks[] = {
      {2001, 1, false, at(kT)}, {2001, 1, false, at(kT)}, {2003, 2, false, at(kT)}, {2000, 0, true, at(kT)},
      {2010, 2, false, at(kT)},          // unlisted
      {2999, 2, false, at(kT)},          // unlisted
      {3001, 1, false, at(kT)},          // a removed tapback: not read
      {2001, 1, false, at(kT + 100)},    // outside the window
      {2001, 77, false, at(kT)},         // unknown handle in a group: passed over
  };
  for (const auto& t : tapbacks) add(2, {.handle_id = t.handle, .from_me = t.from_me, .date = t.date, .associated_type = t.type});
  const auto conversation = read_ok(ConversationRef::of_chat(2), {std::nullopt, kT + 50});
  EXPECT_EQ(conversation.reactions, (std::vector<ReactionCounts>{{{"love", 1}}, {{"like", 2}}, {{"laugh", 1}, {"unlisted", 2}}}));
  EXPECT_EQ(conversation.messages.size(), 1u) << "tapbacks are no messages";
}

TEST_F(ReadConversation, TapbackFromAnUnknownHandleInAOneToOneChat) {
  add(1, {.text = "hello", .handle_id = 1, .date = at(kT)});
  add(1, {.handle_id = 77, .date = at(kT), .associated_type = 2005});
  add(1, {.handle_id = 2, .date = at(kT), .associated_type = 2002});  // Bob is no participant here
  // Only one of the two tapbacks is counted, as a question under participant 1.
  EXPECT_EQ(read_ok().reactions, (std::vector<ReactionCounts>{{}, {{"question", 1}}}));
}

TEST_F(ReadConversation, SystemItemsAreLeftOut) {
  // A row with item_type 2 is dropped even though it has text.
  add(1, {.text = "named the chat", .handle_id = 1, .date = at(kT), .item_type = 2});
  add(1, {.text = "real", .handle_id = 1, .date = at(kT)});
  const auto conversation = read_ok();
  ASSERT_EQ(conversation.messages.size(), 1u);
  EXPECT_EQ(conversation.messages[0].text, "real");
}

TEST_F(ReadConversation, FailuresEndTheRead) {
  // A chat whose only message is blank fails with EmptyConversation rather than giving an empty
  // result.
  add(1, {.text = "", .handle_id = 1, .date = at(kT)});
  const auto empty = read();
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.error().kind(), IngestError::Kind::EmptyConversation);
  const auto unknown = read(ConversationRef::of_chat(42));
  ASSERT_FALSE(unknown);
  EXPECT_EQ(display_error_text(unknown.error()), "unknown chat 42");

  // Raw SQL stores the text 'one' as handle_id, which the helper can't do because it binds
  // integers; reading such a row fails with a Database error.
  db_.sql().exec("INSERT INTO message (ROWID, guid, text, handle_id, date) VALUES (100, 'x', 'text', 'one', 0);"
                 "INSERT INTO chat_message_join VALUES (1, 100, 0);");
  const auto bad_handle = read();
  ASSERT_FALSE(bad_handle);
  EXPECT_EQ(bad_handle.error().kind(), IngestError::Kind::Database);
}

TEST_F(ReadConversation, ANullGuidFailsTheRead) {
  // The rebuilt table has untyped columns and no constraints, so a NULL guid can be stored; the
  // error text must name the column.
  db_.sql().exec("DROP TABLE message;"
                 "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, guid, text, handle_id, is_from_me, date, attributedBody,"
                 " item_type, associated_message_type);"
                 "INSERT INTO message (ROWID, guid, text, handle_id, date) VALUES (1, NULL, 'hi', 1, 0);"
                 "INSERT INTO chat_message_join VALUES (1, 1, 0);");
  const auto result = read();
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind(), IngestError::Kind::Database);
  EXPECT_NE(display_error_text(result.error()).find("guid"), std::string::npos) << display_error_text(result.error());
}

class ReadOlderConversation : public ReadConversation {
 protected:
  // The audio flag and date_edited are dropped while date_retracted stays; the unlisted flags keep
  // their defaults.
  ReadOlderConversation() : ReadConversation({.audio_column = false, .date_edited = false, .date_retracted = true}) {}
};

TEST_F(ReadOlderConversation, WithoutOptionalColumnsThereAreNoEditsAndNoAudioFlag) {
  add(1, {.text = "hi", .handle_id = 1, .date = at(kT), .date_retracted = 5});
  add(1, {.handle_id = 1, .date = at(kT), .attachments = {kPdf, kClip}});
  add(1, {.handle_id = 1, .date = at(kT), .attachments = {kClip}});
  const auto conversation = read_ok();
  // Without date_edited the reader gives no Edits at all, rather than zero counts.
  EXPECT_EQ(conversation.edits, std::nullopt);
  ASSERT_EQ(conversation.messages.size(), 3u) << "date_retracted is not read without date_edited";
  // Without the audio column, a clip beside a PDF is a plain attachment, while a lone clip is
  // still voice.
  EXPECT_EQ(conversation.messages[1].kind, MessageKind::attachment);
  EXPECT_EQ(conversation.messages[2].kind, MessageKind::voice);
}

}  // namespace
}  // namespace orvale::ingest
