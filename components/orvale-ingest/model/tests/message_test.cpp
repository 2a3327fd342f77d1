/*
 * Checks the JSON writer and both readers for Message and its parts. Written text must match exact
 * strings, with keys in field order and absent optional parts left out. The text must also read
 * back equal through deserialize_message and through test::from_tree. The builders minimal and
 * full give one record with only the required members and one with every optional part set. The
 * error tables pin the exact error text: the text reader adds a line and column, and the tree
 * reader adds none.
 */
#include <cctype>
#include <cmath>

#include <gtest/gtest.h>

#include "orvale-ingest/testing/json_test_support.hpp"
#include "orvale-ingest/model/message.hpp"

namespace orvale::ingest {
namespace {

using test::error_text;

// Only the required members are set. sent_at is negative to show that signed times survive, and
// text is left empty, yet the first test expects it to be written anyway.
Message minimal() {
  Message m;
  m.source_id = "a";
  m.sender = 0;
  m.sent_at = -5;
  m.kind = MessageKind::text;
  return m;
}

// Starts from minimal so both builders share a source_id. Every optional member is then filled, so
// each optional key appears in the written text and is covered by the round trip.
Message full() {
  Message m = minimal();
  m.sender = 1;
  m.sent_at = 10;
  m.text = "hi";
  m.kind = MessageKind::voice;
  m.span_ms = SpanMs{1, 2};
  m.attachment = "f.jpg";
  m.entry = EntryMark{3, DatePrecision::day};
  // The expected text shows these floats as -3.5, 2 and 1.25, and the 0.88f below as 0.88 rather
  // than its longer exact decimal expansion.
  m.voice = VoiceMeasure{-3.5f, Finite32{2.0f}, Finite32{1.25f}};
  m.sounds = {SoundEvent{0.88f, SoundKind::laughter}};
  return m;
}

// Appends to a fresh empty string, so each call returns exactly one record's text.
std::string written(const Message& m) {
  std::string out;
  serialize_message(m, out);
  return out;
}

// Key order is fixed as source_id, sender, sent_at, text, kind. An empty text is still written,
// while absent optional parts are left out rather than written as null.
TEST(MessageWrite, RequiredMembersOnlyInFieldOrder) {
  EXPECT_EQ(written(minimal()), R"({"source_id":"a","sender":0,"sent_at":-5,"text":"","kind":"text"})");
}

TEST(MessageWrite, EveryOptionalPartInFieldOrder) {
  EXPECT_EQ(written(full()),
            R"({"source_id":"a","sender":1,"sent_at":10,"text":"hi","kind":"voice","span_ms":[1,2],)"
            R"("attachment":"f.jpg","entry":{"index":3,"precision":"day"},)"
            R"("voice":{"loudness_db":-3.5,"pitch_semitones":2,"rate":1.25},)"
            R"("sounds":[{"confidence":0.88,"kind":"laughter"}]})");
}

// Both +0 and -0 must come out as 0, so no sign is written for negative zero. Absent pitch and
// rate give no keys.
TEST(MessageWrite, ZeroAndNegativeZeroLoudnessAlone) {
  for (VoiceMeasure v : {VoiceMeasure{0.0f, std::nullopt, std::nullopt}, VoiceMeasure{-0.0f, std::nullopt, std::nullopt}}) {
    std::string out;
    serialize_voice_measure(v, out);
    EXPECT_EQ(out, R"({"loudness_db":0})");
  }
}

// The third argument is the indent width. Each key line starts with that many spaces, a colon is
// followed by one space, and the closing brace starts its own line with no indent.
TEST(MessageWrite, IndentedPartsFollowTheEnclosingIndent) {
  std::string out;
  serialize_voice_measure(VoiceMeasure{1.5f, std::nullopt, Finite32{2.0f}}, out, 2);
  EXPECT_EQ(out, "{\n  \"loudness_db\": 1.5,\n  \"rate\": 2\n}");
  out.clear();
  serialize_sound_event(SoundEvent{0.5f, SoundKind::sigh}, out, 4);
  EXPECT_EQ(out, "{\n    \"confidence\": 0.5,\n    \"kind\": \"sigh\"\n}");
}

// Each record is read back twice, once straight from the text and once through a parsed tree, so
// both read paths are checked against the writer.
TEST(MessageRoundTrip, WrittenTextReadsBackEqual) {
  for (const Message& m : {minimal(), full()}) {
    auto back = deserialize_message(written(m));
    ASSERT_TRUE(back) << back.error().text();
    EXPECT_EQ(*back, m);
    auto tree = test::from_tree<Message>(written(m));
    ASSERT_TRUE(tree) << tree.error().text();
    EXPECT_EQ(*tree, m);
  }
}

// Keys in reverse order, with spaces, tabs, newlines and carriage returns between tokens, still
// read as minimal().
TEST(MessageRead, ReverseOrderAndWhitespaceReadTheSame) {
  auto m = deserialize_message(" {\"kind\" : \"text\",\n\"text\":\"\",\t\"sent_at\":-5,\r\"sender\":0,\"source_id\":\"a\"} ");
  ASSERT_TRUE(m) << m.error().text();
  EXPECT_EQ(*m, minimal());
}

// A null optional part and an empty sounds array both read as absent, giving a record equal to
// minimal().
TEST(MessageRead, OptionalPartsFromNullsAndArrays) {
  auto m = deserialize_message(R"({"source_id":"a","sender":0,"sent_at":-5,"text":"","kind":"text",)"
                               R"("span_ms":null,"attachment":null,"entry":null,"voice":null,"sounds":[]})");
  ASSERT_TRUE(m) << m.error().text();
  EXPECT_EQ(*m, minimal());

  // The array form lists members by position. Five elements are enough because the five after kind
  // are optional.
  auto five = deserialize_message(R"(["a",0,-5,"","text"])");
  ASSERT_TRUE(five) << five.error().text();
  EXPECT_EQ(*five, minimal());

  auto six = deserialize_message(R"(["a",0,-5,"","text",null])");
  ASSERT_TRUE(six) << six.error().text();
  EXPECT_FALSE(six->span_ms);

  // The reader does not require start <= end: [9,3] is kept as it is.
  auto reversed_span = deserialize_message(R"(["a",0,-5,"","text",[9,3]])");
  ASSERT_TRUE(reversed_span);
  EXPECT_EQ(reversed_span->span_ms, (SpanMs{9, 3}));

  // A voice part needs only loudness_db; pitch and rate may be left out.
  auto loud = deserialize_voice_measure(R"({"loudness_db":7})");
  ASSERT_TRUE(loud);
  EXPECT_EQ(loud->loudness_db.value(), 7.0f);
}

// One table row: a name that labels the generated test, the text given to deserialize_message, and
// the exact error text expected.
struct ErrorCase {
  const char* name;
  const char* input;
  const char* error;
};

// Test names from the case names: letters and digits only.
template <class Case> std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  // The cast to unsigned char keeps bytes above 127 from reaching isalnum as negative values. For
  // example, "missing sender before kind" becomes "missingsenderbeforekind".
  std::string out;
  for (const char* p = info.param.name; *p; ++p) {
    if (std::isalnum(static_cast<unsigned char>(*p))) out += *p;
  }
  return out;
}

class MessageReadErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(MessageReadErrors, ExactText) {
  EXPECT_EQ(error_text(deserialize_message(GetParam().input)), GetParam().error) << GetParam().name;
}

// The five required members as an object body without braces, so a test can wrap them and add
// further keys.
constexpr const char* kRequired = R"("source_id":"a","sender":0,"sent_at":0,"text":"","kind":"text")";

// Columns are counted from 1 and point just past the token where the error shows, e.g. column 4
// after "null"; empty input reports column 0. The array form expects ten elements. A tenth element
// (sounds) must be a sequence, not null, and an eleventh gives trailing characters. sent_at
// refuses fractions, and also exponents such as 1e3 even though their value is whole. The unknown
// key "Text" is skipped with its nested value, so text is reported missing when the object closes.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageReadErrors,
    ::testing::Values(
        ErrorCase{"null", "null", "invalid type: unit value, expected struct Message at line 1 column 4"},
        ErrorCase{"string", R"("m")", R"(invalid type: string "m", expected struct Message at line 1 column 3)"},
        ErrorCase{"empty object", "{}", "missing field `source_id` at line 1 column 2"},
        ErrorCase{"missing sender before kind", R"({"source_id":"a","sent_at":1,"text":""})",
                  "missing field `sender` at line 1 column 39"},
        ErrorCase{"duplicate text with equal values", R"({"text":"a","text":"a"})",
                  "duplicate field `text` at line 1 column 18"},
        ErrorCase{"key differing in case is skipped", R"({"source_id":"a","sender":0,"sent_at":0,"Text":[1,{}],"kind":"text"})",
                  "missing field `text` at line 1 column 68"},
        ErrorCase{"four elements", R"(["a",0,0,"x"])",
                  "invalid length 4, expected struct Message with 10 elements at line 1 column 13"},
        ErrorCase{"tenth element null", R"(["a",0,0,"x","text",null,null,null,null,null])",
                  "invalid type: unit value, expected a sequence at line 1 column 44"},
        ErrorCase{"eleven elements", R"(["a",0,0,"x","text",null,null,null,null,[],1])",
                  "trailing characters at line 1 column 44"},
        ErrorCase{"negative sender", R"({"sender":-1})", "invalid value: integer `-1`, expected usize at line 1 column 12"},
        ErrorCase{"fractional time", R"({"sent_at":1.5})",
                  "invalid type: floating point `1.5`, expected i64 at line 1 column 14"},
        ErrorCase{"time with exponent", R"({"sent_at":1e3})",
                  "invalid type: floating point `1000.0`, expected i64 at line 1 column 14"},
        ErrorCase{"time beyond i64", R"({"sent_at":9223372036854775808})",
                  "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 30"},
        ErrorCase{"sender as string", R"({"sender":"1"})",
                  R"(invalid type: string "1", expected usize at line 1 column 13)"},
        ErrorCase{"sounds null", R"({"sounds":null})", "invalid type: unit value, expected a sequence at line 1 column 14"},
        ErrorCase{"span of one", R"({"span_ms":[1]})", "invalid length 1, expected a tuple of size 2 at line 1 column 14"},
        ErrorCase{"span of three", R"({"span_ms":[1,2,3]})", "trailing characters at line 1 column 17"},
        ErrorCase{"span as object", R"({"span_ms":{}})",
                  "invalid type: map, expected a tuple of size 2 at line 1 column 11"},
        ErrorCase{"text as number", R"({"text":1})", "invalid type: integer `1`, expected a string at line 1 column 9"},
        ErrorCase{"unknown kind", R"({"kind":"Voice"})",
                  "unknown variant `Voice`, expected one of `text`, `image`, `attachment`, `voice` at line 1 column 15"},
        ErrorCase{"voice without loudness", R"({"voice":{"pitch_semitones":1}})",
                  "missing field `loudness_db` at line 1 column 30"},
        ErrorCase{"sound without confidence", R"({"sounds":[{"kind":"sigh"}]})",
                  "missing field `confidence` at line 1 column 26"},
        ErrorCase{"empty voice array", R"({"voice":[]})",
                  "invalid length 0, expected struct VoiceMeasure with 3 elements at line 1 column 11"},
        ErrorCase{"byte-order mark", "\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
        ErrorCase{"empty input", "", "EOF while parsing a value at line 1 column 0"},
        ErrorCase{"only whitespace", " \n ", "EOF while parsing a value at line 2 column 1"},
        ErrorCase{"second value", R"(["a",0,0,"","text"] 1)", "trailing characters at line 1 column 21"},
        ErrorCase{"float beyond f32", R"({"voice":{"loudness_db":1e39}})",
                  "invalid value: floating point `1000000000000000000000000000000000000000.0`, expected f32 at line 1 column 28"},
        ErrorCase{"invalid utf-8 in text", "{\"text\":\"\xC3\x28\"}", "invalid unicode code point at line 1 column 12"}),
    case_name<ErrorCase>);

// kRequired already holds kind, so adding one more kind leaves the object complete apart from the
// repeat.
TEST(MessageRead, RequiredFieldsCheckedAfterTheObjectCloses) {
  // The duplicate is found before the missing fields, which are only tested at the end.
  EXPECT_EQ(error_text(deserialize_message(std::string("{") + kRequired + R"(,"kind":"text"})")),
            "duplicate field `kind` at line 1 column 70");
}

// Same shape as ErrorCase, but the expected text carries no position suffix.
struct TreeCase {
  const char* name;
  const char* input;
  const char* error;
};

class MessageTreeErrors : public ::testing::TestWithParam<TreeCase> {};

// from_tree parses the text into a tree before reading it, so its errors have no line or column.
TEST_P(MessageTreeErrors, ExactTextWithoutPosition) {
  EXPECT_EQ(error_text(test::from_tree<Message>(GetParam().input)), GetParam().error) << GetParam().name;
}

// Where the text reader reports trailing characters for a surplus element, the tree reader reports
// the whole length, e.g. 11 against 10 and 3 against 2. A span that is too short still gives the
// tuple-size message.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageTreeErrors,
    ::testing::Values(
        TreeCase{"eleven elements", R"(["a",0,0,"x","text",null,null,null,null,[],1])",
                 "invalid length 11, expected 10 elements in sequence"},
        TreeCase{"span of three", R"(["a",0,0,"x","text",[1,2,3]])", "invalid length 3, expected 2 elements in sequence"},
        TreeCase{"span of one", R"(["a",0,0,"x","text",[1]])", "invalid length 1, expected a tuple of size 2"},
        TreeCase{"four elements", R"(["a",0,0,"x"])", "invalid length 4, expected struct Message with 10 elements"},
        TreeCase{"missing source", "{}", "missing field `source_id`"},
        TreeCase{"duplicate", R"({"text":"a","text":"b"})", "duplicate field `text`"},
        TreeCase{"negative sender", R"({"sender":-2})", "invalid value: integer `-2`, expected usize"},
        TreeCase{"null", "null", "invalid type: unit value, expected struct Message"}),
    case_name<TreeCase>);

}  // namespace
}  // namespace orvale::ingest
