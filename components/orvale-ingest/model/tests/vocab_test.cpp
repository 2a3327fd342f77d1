#include <fmt/format.h>
#include <gtest/gtest.h>

#include "orvale-ingest/testing/json_test_support.hpp"
#include "orvale-ingest/model/vocab.hpp"

namespace orvale::ingest {
namespace {

using test::error_text;
using test::from_tree;

template <class E> void expect_round_trip_of_every_value() {
  for (std::size_t i = 0; i < json::VocabDef<E>::names.size(); ++i) {
    const auto value = static_cast<E>(i);
    const std::string text = json::to_json(value);
    EXPECT_EQ(text, fmt::format("\"{}\"", json::name_of(value)));
    auto back = json::from_json<E>(text);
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

struct Case {
  const char* input;
  const char* error;
};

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
  for (const auto& c : cases) EXPECT_EQ(error_text(json::from_json<MessageKind>(c.input)), c.error) << c.input;
  EXPECT_EQ(error_text(json::from_json<TextRecognition>(R"("maybe")")),
            "unknown variant `maybe`, expected `none` or `device` at line 1 column 7");
  EXPECT_EQ(error_text(json::from_json<RecordedAtBasis>(R"("header")")),
            "unknown variant `header`, expected one of `file_metadata`, `filename`, `file_date`, `user` at line 1 column 8");
}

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
  for (const auto& c : cases) EXPECT_EQ(error_text(from_tree<MessageKind>(c.input)), c.error) << c.input;
}

}  // namespace
}  // namespace orvale::ingest
