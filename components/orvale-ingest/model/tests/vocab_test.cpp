/*
 * Tests that each closed vocabulary writes its JSON name, reads it back, and reports exact error
 * texts. The round-trip helper walks every position of a VocabDef table and casts the index to the
 * enum, so it depends on enumerators being numbered from 0 in table order. The golden test pins
 * each written text by hand and checks that the row count equals the sum of the table sizes plus
 * the five conversation settings, so adding a value without a golden row fails. Error tests
 * compare the text parser's messages, which carry line and column, and the tree reader's (through
 * from_tree), which carry none.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "orvale-ingest/testing/json_test_support.hpp"
#include "orvale-ingest/model/vocab.hpp"

namespace orvale::ingest {
namespace {

using test::error_text;
using test::from_tree;

// Position i of the names table is taken as the enumerator with value i, so each readable value is
// covered without listing it.
template <class E> void expect_round_trip_of_every_value() {
  for (std::size_t i = 0; i < json::VocabDef<E>::names.size(); ++i) {
    const auto value = static_cast<E>(i);
    // The written form is the name in double quotes, for example MessageKind::voice gives "voice"
    // with its quotes.
    const std::string text = json::to_json(value);
    EXPECT_EQ(text, fmt::format("\"{}\"", json::name_of(value)));
    auto back = json::from_json<E>(text);
    // ASSERT ends this instantiation at the first failed read, before the error result is
    // dereferenced.
    ASSERT_TRUE(back) << back.error().text();
    EXPECT_EQ(*back, value);
  }
}

TEST(Vocabulary, EveryValueWritesItsNameAndReadsBack) {
  expect_round_trip_of_every_value<SourceKind>();
  expect_round_trip_of_every_value<MessageKind>();
  expect_round_trip_of_every_value<SoundKind>();
  expect_round_trip_of_every_value<DatePrecision>();
  expect_round_trip_of_every_value<JournalApp>();
  expect_round_trip_of_every_value<TextRecognition>();
  expect_round_trip_of_every_value<RecordedAtBasis>();
  expect_round_trip_of_every_value<TranscribedBy>();
  expect_round_trip_of_every_value<DocumentKind>();
  expect_round_trip_of_every_value<DatedAtBasis>();
}

// ConversationSetting has no VocabDef and no to_json here, so its text is produced by the writer
// into a string buffer; being a non-template exact match, this overload wins over the template for
// that type.
std::string written(ConversationSetting setting) {
  std::string out;
  json::Writer w(out);
  json::write_conversation_setting(w, setting);
  return out;
}
// Every other vocabulary is written through to_json, the same path the round-trip test checks.
template <class E> std::string written(E value) { return json::to_json(value); }

// A fold over the table sizes, evaluated at compile time; for example value_count<MessageKind,
// DatePrecision>() is 4 + 2 = 6.
template <class... E> constexpr std::size_t value_count() { return (json::VocabDef<E>::names.size() + ...); }

// The written names are hashed into stored-source keys and import ids, so each is pinned here by
// hand, not taken from the table that produces it: a renamed value fails here instead of silently
// changing every id.
TEST(Vocabulary, EveryValueWritesItsGoldenName) {
  // `written` is the produced text; `golden` is the raw literal, quotes included.
  const struct {
    std::string written;
    std::string_view golden;
  } rows[] = {
      {written(SourceKind::imessage), R"("imessage")"},
      {written(SourceKind::whatsapp), R"("whatsapp")"},
      {written(SourceKind::slack), R"("slack")"},
      {written(SourceKind::teams), R"("teams")"},
      {written(SourceKind::messenger), R"("messenger")"},
      {written(SourceKind::instagram), R"("instagram")"},
      {written(SourceKind::snapchat), R"("snapchat")"},
      {written(SourceKind::telegram), R"("telegram")"},
      {written(SourceKind::discord), R"("discord")"},
      {written(SourceKind::x), R"("x")"},
      {written(SourceKind::linkedin), R"("linkedin")"},
      {written(SourceKind::sms), R"("sms")"},
      {written(SourceKind::recording), R"("recording")"},
      {written(SourceKind::email), R"("email")"},
      {written(SourceKind::document), R"("document")"},
      {written(SourceKind::journal), R"("journal")"},
      {written(MessageKind::text), R"("text")"},
      {written(MessageKind::image), R"("image")"},
      {written(MessageKind::attachment), R"("attachment")"},
      {written(MessageKind::voice), R"("voice")"},
      {written(SoundKind::laughter), R"("laughter")"},
      {written(SoundKind::crying), R"("crying")"},
      {written(SoundKind::sigh), R"("sigh")"},
      {written(SoundKind::shouting), R"("shouting")"},
      {written(SoundKind::screaming), R"("screaming")"},
      {written(DatePrecision::minute), R"("minute")"},
      {written(DatePrecision::day), R"("day")"},
      {written(JournalApp::day_one), R"("day_one")"},
      {written(JournalApp::apple_journal), R"("apple_journal")"},
      {written(JournalApp::notes), R"("notes")"},
      {written(JournalApp::typed), R"("typed")"},
      {written(JournalApp::handwriting), R"("handwriting")"},
      {written(JournalApp::other_text), R"("other_text")"},
      {written(JournalApp::mood_log), R"("mood_log")"},
      {written(JournalApp::dream_journal), R"("dream_journal")"},
      {written(JournalApp::social_posts), R"("social_posts")"},
      {written(TextRecognition::none), R"("none")"},
      {written(TextRecognition::device), R"("device")"},
      {written(RecordedAtBasis::file_metadata), R"("file_metadata")"},
      {written(RecordedAtBasis::filename), R"("filename")"},
      {written(RecordedAtBasis::file_date), R"("file_date")"},
      {written(RecordedAtBasis::user), R"("user")"},
      {written(TranscribedBy::device), R"("device")"},
      {written(TranscribedBy::service), R"("service")"},
      {written(DocumentKind::eml), R"("eml")"},
      {written(DocumentKind::mbox), R"("mbox")"},
      {written(DocumentKind::pasted_email), R"("pasted_email")"},
      {written(DocumentKind::txt), R"("txt")"},
      {written(DocumentKind::docx), R"("docx")"},
      {written(DocumentKind::pdf), R"("pdf")"},
      {written(DatedAtBasis::header), R"("header")"},
      {written(DatedAtBasis::file_metadata), R"("file_metadata")"},
      {written(DatedAtBasis::filename), R"("filename")"},
      {written(DatedAtBasis::file_date), R"("file_date")"},
      {written(DatedAtBasis::user), R"("user")"},
      {written(ConversationSetting::private_), R"("private")"},
      {written(ConversationSetting::one_to_one), R"("one_to_one")"},
      {written(ConversationSetting::group), R"("group")"},
      {written(ConversationSetting::formal), R"("formal")"},
      {written(ConversationSetting::public_), R"("public")"},
  };
  // One expectation per row, so each renamed value is reported on its own.
  for (const auto& row : rows) EXPECT_EQ(row.written, row.golden);
  constexpr std::size_t kConversationSettings = 5;  // written only, so without a VocabDef to count
  constexpr std::size_t kVocabularyValues = value_count<SourceKind, MessageKind, SoundKind, DatePrecision, JournalApp,
                                                        TextRecognition, RecordedAtBasis, TranscribedBy, DocumentKind,
                                                        DatedAtBasis>();
  // The ten tables hold 16 + 4 + 5 + 2 + 9 + 2 + 4 + 2 + 6 + 5 = 55 names; with the 5 settings
  // that makes the 60 rows above.
  EXPECT_EQ(std::size(rows), kVocabularyValues + kConversationSettings)
      << "a value without its golden name";
}

// journal is the sixteenth SourceKind, so its value is 15; file_metadata is 0 in RecordedAtBasis
// but 1 in DatedAtBasis, where header comes first. Name lookup is case-sensitive, so "Voice" finds
// nothing.
TEST(Vocabulary, PositionsAndNames) {
  EXPECT_EQ(json::to_json(SourceKind::x), "\"x\"");
  EXPECT_EQ(static_cast<int>(SourceKind::journal), 15);
  EXPECT_EQ(static_cast<int>(RecordedAtBasis::file_metadata), 0);
  EXPECT_EQ(static_cast<int>(DatedAtBasis::file_metadata), 1);
  EXPECT_EQ(json::name_of(ConversationSetting::private_), "private");
  EXPECT_EQ(json::name_of(ConversationSetting::public_), "public");
  EXPECT_EQ(json::vocab_from_name<MessageKind>("voice"), MessageKind::voice);
  EXPECT_EQ(json::vocab_from_name<MessageKind>("Voice"), std::nullopt);
}

// Besides the bare string, an object with the variant as its single key is read. The text parser
// takes only null as the value, while the tree reader also takes an empty object, with or without
// whitespace.
TEST(Vocabulary, ObjectFormReadsWithNullValue) {
  auto text = json::from_json<MessageKind>(R"({"voice":null})");
  ASSERT_TRUE(text) << text.error().text();
  EXPECT_EQ(*text, MessageKind::voice);
  for (const char* input : {R"({"voice":null})", R"({"voice":{}})", R"( { "voice" : { } } )"}) {
    auto tree = from_tree<MessageKind>(input);
    ASSERT_TRUE(tree) << input << ": " << tree.error().text();
    EXPECT_EQ(*tree, MessageKind::voice);
  }
}

// An input and the exact error text expected for it.
struct Case {
  const char* input;
  const char* error;
};

// For a bad quoted name the column is that of the closing quote: 7 for "Voice", and 8 for " voice"
// because of its leading space. Empty input reports column 0, and an object with a second key is
// rejected after the first value.
TEST(Vocabulary, TextErrors) {
  const Case cases[] = {
      {R"("Voice")", "unknown variant `Voice`, expected one of `text`, `image`, `attachment`, `voice` at line 1 column 7"},
      {R"(" voice")", "unknown variant ` voice`, expected one of `text`, `image`, `attachment`, `voice` at line 1 column 8"},
      {"3", "expected value at line 1 column 1"},
      {"null", "expected value at line 1 column 1"},
      {"", "EOF while parsing a value at line 1 column 0"},
      {R"({"voice":{}})", "invalid type: map, expected unit at line 1 column 9"},
      {R"({"voice":1})", "invalid type: integer `1`, expected unit at line 1 column 10"},
      {R"({})", "expected value at line 1 column 2"},
      {R"({1:null})", "key must be a string at line 1 column 2"},
      {R"({"voice" null})", "expected `:` at line 1 column 10"},
      {R"({"voice":null,"text":null})", "expected value at line 1 column 13"},
      {R"({"voice":null)", "EOF while parsing an object at line 1 column 13"},
  };
  // Streaming the input names the failing case in the report.
  for (const auto& c : cases) EXPECT_EQ(error_text(json::from_json<MessageKind>(c.input)), c.error) << c.input;
  // With only two names the message says "expected `none` or `device`" instead of "one of".
  EXPECT_EQ(error_text(json::from_json<TextRecognition>(R"("maybe")")),
            "unknown variant `maybe`, expected `none` or `device` at line 1 column 7");
  // header belongs to DatedAtBasis only, so RecordedAtBasis rejects it.
  EXPECT_EQ(error_text(json::from_json<RecordedAtBasis>(R"("header")")),
            "unknown variant `header`, expected one of `file_metadata`, `filename`, `file_date`, `user` at line 1 column 8");
}

// Tree errors carry no position; an empty or multi-key map is rejected as an invalid value, not as
// an invalid type.
TEST(Vocabulary, TreeErrors) {
  const Case cases[] = {
      {"{}", "invalid value: map, expected map with a single key"},
      {R"({"text":null,"image":null})", "invalid value: map, expected map with a single key"},
      {"3", "invalid type: integer `3`, expected string or map"},
      {"null", "invalid type: unit value, expected string or map"},
      {"[]", "invalid type: sequence, expected string or map"},
      {R"({"voice":1})", "invalid type: integer `1`, expected unit"},
      {R"({"Voice":null})", "unknown variant `Voice`, expected one of `text`, `image`, `attachment`, `voice`"},
  };
  // The same input is read through the tree path, which reports its own message texts.
  for (const auto& c : cases) EXPECT_EQ(error_text(from_tree<MessageKind>(c.input)), c.error) << c.input;
}

}  // namespace
}  // namespace orvale::ingest
