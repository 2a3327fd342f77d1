/*
 * Tests json_number_text and json_field_as_text on parsed values.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/sources/journal/json_text.hpp"

namespace orvale::ingest {
namespace {

json::JsonDocument parse(std::string_view text) { return json::parse_json_value_text(text).value(); }

TEST(JsonNumberText, IntegersAsWrittenFloatsShortest) {
  struct Case { std::string_view json, text; };
  // Integers keep their written text up to the largest uint64. Floats are rebuilt: plain notation
  // up to 1e15 and down to 0.00001, scientific past either bound.
  const Case cases[] = {
      {"2", "2"},          {"-17", "-17"},         {"18446744073709551615", "18446744073709551615"},
      {"2.5", "2.5"},      {"2.50", "2.5"},        {"4.0", "4.0"},
      {"1e2", "100.0"},    {"0.1", "0.1"},         {"-0.0", "-0.0"},
      {"1e21", "1e21"},    {"1.5e-7", "1.5e-7"},   {"0.001234", "0.001234"},
      {"1e16", "1e16"},    {"1e15", "1000000000000000.0"}, {"0.00001", "0.00001"},
      {"0.000001", "1e-6"}, {"123456.789", "123456.789"}, {"1.7976931348623157e308", "1.7976931348623157e308"},
  };
  for (const auto& c : cases) EXPECT_EQ(json_number_text(*parse(c.json).as_number()), c.text) << c.json;
}

TEST(JsonFieldAsText, StringsAndNumbersOnly) {
  const auto object = parse(R"({"n":2.5,"s":" a ","i":7,"t":true,"z":null,"a":[1],"o":{"x":1}})");
  struct Case { std::string_view key; std::optional<std::string> text; };
  // The key is matched exactly, so "N" finds nothing; strings keep their spaces; only strings and
  // numbers give text.
  const Case cases[] = {
      {"n", "2.5"}, {"N", std::nullopt}, {"s", " a "}, {"i", "7"}, {"t", std::nullopt},
      {"z", std::nullopt}, {"a", std::nullopt}, {"o", std::nullopt}, {"missing", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(json_field_as_text(object, c.key), c.text) << c.key;
  // A root that is not an object gives none even when it holds the key's text.
  EXPECT_EQ(json_field_as_text(parse(R"(["n"])"), "n"), std::nullopt);
  EXPECT_EQ(json_field_as_text(parse(R"("n")"), "n"), std::nullopt);
}

}  // namespace
}  // namespace orvale::ingest
