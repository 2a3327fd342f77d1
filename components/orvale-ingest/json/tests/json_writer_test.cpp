/*
 * Checks the text writer's float and string output, its indented layout, and the Finite32 wrapper.
 * Whole floats below 1e15 print as integers, other finite floats print in the shortest form that
 * reads back to the same bits, and non-finite floats print as null.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "orvale-ingest/json/codec.hpp"
#include "orvale-ingest/json/writer.hpp"

namespace orvale::ingest::json {
namespace {

// Renders one float through the same append call the writer uses, starting from an empty string.
std::string float_text(float v) {
  std::string out;
  write_json_float(out, v);
  return out;
}

TEST(JsonFloat, Forms) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {3.0f, "3"},          {-2.0f, "-2"},       {-0.0f, "0"},        {0.0f, "0"},
      {0.25f, "0.25"},      {-3.5f, "-3.5"},     {0.88f, "0.88"},     {1.25f, "1.25"},
      {0.1f, "0.1"},        {1e-7f, "1e-7"},     {1e15f, "1e15"},     {1e20f, "1e20"},
      {123456789.0f, "123456792"},               {-1.5e-40f, "-1.5e-40"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
      {std::numeric_limits<float>::infinity(), "null"},
      {-std::numeric_limits<float>::infinity(), "null"},
  };
  // The float nearest 123456789 is 123456792, and being whole it prints in integer form; negative
  // zero prints without its sign.
  for (const auto& c : cases) EXPECT_EQ(float_text(c.value), c.text) << c.value;
}

// The model's 32-bit fields (voice loudness, pitch and rate, sound confidence) in whole-conversation
// JSON: whole values below 1e15 as integers, the rest in the shortest form that reads back.
TEST(JsonFloat, WholeValuesOfTheModelsFloatFields) {
  // The largest float under 1e15 (999999919882240) still prints as an integer, while 1e15 itself
  // switches to exponent form.
  const float below_1e15 = std::nextafter(1e15f, 0.0f);
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.5f, "0.5"},
      {16777216.0f, "16777216"},
      {below_1e15, "999999919882240"},
      {-below_1e15, "-999999919882240"},
      {2e15f, "2e15"},
      {-1e16f, "-1e16"},
      {-0.5f, "-0.5"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {std::numeric_limits<float>::max(), "3.4028235e38"},
  };
  for (const auto& c : cases) EXPECT_EQ(float_text(c.value), c.text) << c.value;
}

TEST(JsonFloat, ShortestFormReadsBackToTheSameFloat) {
  // Every 2^20th bit pattern across the finite range: written, read back, compared bitwise.
  for (std::uint64_t bits = 0; bits < 0x7F800000u; bits += 1u << 20) {
    const float v = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    const std::string text = float_text(v);
    auto back = from_json<Finite32>(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back->value()), std::bit_cast<std::uint32_t>(v)) << text;
  }
}

TEST(JsonString, EscapesOnlyQuoteBackslashAndControls) {
  std::string out;
  append_json_string(out, "\"\\\b\t\n\f\r\x01\x1f/\x7f\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(out, "\"\\\"\\\\\\b\\t\\n\\f\\r\\u0001\\u001f/\x7f\xC3\xA9\xF0\x9F\x98\x80\"");
}

TEST(JsonWriter, IndentedNesting) {
  std::string out;
  // Indent width 2: element() precedes each array value, and an empty container closes on the same
  // line it opens.
  Writer w(out, 2);
  w.begin_object();
  w.key("a");
  w.begin_array();
  w.element();
  w.unsigned_integer(1);
  w.element();
  w.begin_object();
  w.end_object();
  w.end_array();
  w.key("b");
  w.begin_array();
  w.end_array();
  w.end_object();
  EXPECT_EQ(out, "{\n  \"a\": [\n    1,\n    {}\n  ],\n  \"b\": []\n}");
}

TEST(Finite32Values, ProducersCannotMakeNonFiniteValues) {
  EXPECT_FALSE(Finite32::make(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FALSE(Finite32::make(std::numeric_limits<float>::infinity()));
  ASSERT_TRUE(Finite32::make(2.5f));
  EXPECT_EQ(Finite32::make(2.5f)->value(), 2.5f);
}

}  // namespace
}  // namespace orvale::ingest::json
