/*
 * Tests the text reader through parse_json_value_text, parse_json_value_bytes,
 * parse_json_string_list and read_document. error_text turns each result into either "ok" or the
 * message followed by "at line L column C", so every case pins both the wording and the position.
 * The tests cover the nesting budget, syntax failures, the forms that must be accepted, which kind
 * each number keeps, how escapes decode, and type mismatches in the string list reader.
 */
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "orvale-ingest/testing/json_test_support.hpp"
#include "orvale-ingest/json/value.hpp"

namespace orvale::ingest::json {
namespace {

using test::error_text;

// Builds depth opening brackets followed by as many closing ones, so nested_arrays(3) is "[[[]]]"
// and is three levels deep.
std::string nested_arrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonReader, NestingBudgetOf127Levels) {
  EXPECT_EQ(error_text(parse_json_value_text(nested_arrays(127))), "ok");
  // The 128th '[' is the first bracket over the budget, and the column it reports, 128, is that
  // bracket's own position.
  EXPECT_EQ(error_text(parse_json_value_text(nested_arrays(128))), "recursion limit exceeded at line 1 column 128");
  // Skipped values count too: the surrounding record is the first level.
  struct R {
    std::string a;
  };
  // With the outer list counted, this input is 128 levels deep, yet the failure reported is the
  // type mismatch on the first element and not the recursion limit.
  EXPECT_EQ(error_text(read_document<SeqCodec<StringCodec>>(fmt::format("[{}]", nested_arrays(127)))),
            R"(invalid type: sequence, expected a string at line 1 column 1)");
}

// One failing input paired with the full error text it must produce, position included.
struct Case {
  const char* input;
  const char* error;
};

TEST(JsonReader, SyntaxErrors) {
  // Columns count from 1 at the last byte consumed, so empty input reports column 0, and "[1,]"
  // reports column 4 at the ']' that follows the comma.
  const Case cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"\xEF\xBB\xBF[]", "expected value at line 1 column 1"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"{\"a\":1,}", "trailing comma at line 1 column 8"},
      {"{\"a\" 1}", "expected `:` at line 1 column 6"},
      {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
      {"{a:1}", "key must be a string at line 1 column 2"},
      {"[1", "EOF while parsing a list at line 1 column 2"},
      {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
      {"\"abc", "EOF while parsing a string at line 1 column 4"},
      {"\"a\tb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"\"\\x\"", "invalid escape at line 1 column 3"},
      {"\"\\u12G4\"", "invalid escape at line 1 column 6"},
      {"\"\\uDC00\"", "lone leading surrogate in hex escape at line 1 column 7"},
      {"\"\\uD800x\"", "unexpected end of hex escape at line 1 column 8"},
      {"\"\\uD800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
      {"01", "invalid number at line 1 column 2"},
      {"-a", "invalid number at line 1 column 2"},
      {"1.", "EOF while parsing a value at line 1 column 2"},
      {"1.e5", "invalid number at line 1 column 3"},
      {"1e", "EOF while parsing a value at line 1 column 2"},
      {"1e400", "number out of range at line 1 column 5"},
      {"nul", "EOF while parsing a value at line 1 column 3"},
      {"nulx", "expected ident at line 1 column 4"},
      {"NaN", "expected value at line 1 column 1"},
      {"[1] x", "trailing characters at line 1 column 5"},
      {"// c\n1", "expected value at line 1 column 1"},
      {"'a'", "expected value at line 1 column 1"},
      {"[\n  1,\n  x]", "expected value at line 3 column 3"},
      {"\"\xFF\"", "invalid unicode code point at line 1 column 3"},
  };
  // The bytes form is used so that inputs which are not valid text still reach the reader, and the
  // input is streamed with a failure so the failing case is easy to see.
  for (const auto& c : cases) EXPECT_EQ(error_text(parse_json_value_bytes(c.input)), c.error) << c.input;
}

TEST(JsonReader, AcceptedForms) {
  // These include an integer past the unsigned 64-bit range and an exponent that underflows
  // (1e-400), both of which must parse, whereas 1e400 above fails as out of range.
  const char* accepted[] = {
      "0", "-0", "1.5e-3", "1E+2", "-9223372036854775808", "18446744073709551616", "1e-400", " \t\r\n[] \t\r\n",
      "\"\\u00e9\\ud83d\\ude00\\/\"", "{\"\":null}", "true", "false", "[[],{}]",
  };
  for (const char* input : accepted) EXPECT_EQ(error_text(parse_json_value_bytes(input)), "ok") << input;
}

TEST(JsonReader, NumbersKeepTheirKind) {
  // Integers that fit stay PosInt or NegInt, while 5.0, -0 and any integer outside the unsigned or
  // signed 64-bit range become Float.
  auto v = parse_json_value_text(R"([5,-5,5.0,-0,18446744073709551615,18446744073709551616,-9223372036854775809])");
  ASSERT_TRUE(v);
  const auto& a = *v->as_array();
  const Number::Kind expected[] = {Number::Kind::PosInt, Number::Kind::NegInt, Number::Kind::Float, Number::Kind::Float,
                                   Number::Kind::PosInt, Number::Kind::Float,  Number::Kind::Float};
  ASSERT_EQ(a.size(), std::size(expected));
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].as_number()->kind, expected[i]) << i;
  EXPECT_EQ(a[4].as_number()->u, UINT64_MAX);
  EXPECT_EQ(a[1].as_number()->i, -5);
}

TEST(JsonReader, EscapesDecode) {
  auto v = parse_json_value_text(R"("a\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00")");
  ASSERT_TRUE(v);
  EXPECT_EQ(*v->as_string(), "a\"\\/\b\f\n\r\t\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(JsonReader, StringListReader) {
  auto list = parse_json_string_list(R"(["a","b"])");
  ASSERT_TRUE(list);
  EXPECT_EQ(*list, (std::vector<std::string>{"a", "b"}));
  // A type mismatch reports the position of the offending value, here column 6 at the 1.
  EXPECT_EQ(error_text(parse_json_string_list(R"(["a",1])")), "invalid type: integer `1`, expected a string at line 1 column 6");
  EXPECT_EQ(error_text(parse_json_string_list(R"({})")), "invalid type: map, expected a sequence at line 1 column 0");
}

}  // namespace
}  // namespace orvale::ingest::json
