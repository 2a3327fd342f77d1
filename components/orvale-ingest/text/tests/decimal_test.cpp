#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "orvale-ingest/text/decimal.hpp"
#include "orvale-ingest/text/latin1_repair.hpp"

namespace orvale::ingest {
namespace {

TEST(StrictDecimal, Cases) {
  const struct {
    std::string_view text;
    std::optional<std::int64_t> value;
  } cases[] = {
      {"0", 0},
      {"1700000000", 1700000000},
      {"+42", 42},
      {"-42", -42},
      {"007", 7},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {"--1", std::nullopt},
      {"0x10", std::nullopt},
      {"\xD9\xA1", std::nullopt},  // ARABIC-INDIC DIGIT ONE
  };
  for (const auto& c : cases) EXPECT_EQ(parse_strict_decimal(c.text), c.value) << c.text;
}

TEST(Latin1Repair, Cases) {
  const struct {
    std::string_view text;
    std::optional<std::string_view> repaired;
  } cases[] = {
      {"\xC3\x83\xC2\xA9", "\xC3\xA9"},               // U+00C3 U+00A9 gives é
      {"M\xC3\x83\xC2\xBCller", "M\xC3\xBCller"},     // MÃ¼ller
      {"plain", std::nullopt},                        // nothing above ASCII
      {"\xC3\xA9", std::nullopt},                     // é alone: its byte E9 starts no valid UTF-8
      {"\xC3\x83\xC2\xA9 \xE2\x82\xAC", std::nullopt},  // a character above U+00FF
      {"\xC3\x83", std::nullopt},                     // C3 alone is no UTF-8
      {"\xC3", std::nullopt},                         // not valid text at all
      {"ok\x80", std::nullopt},                       // a continuation byte with no lead
      {"\xC1\xA9", std::nullopt},                     // an overlong form
      {"a longer plain start \xC3\x83\xC2\xA9", "a longer plain start \xC3\xA9"},
  };
  for (const auto& c : cases) {
    const auto got = latin1_repair(c.text);
    ASSERT_EQ(got.has_value(), c.repaired.has_value()) << c.text;
    if (got) {
      EXPECT_EQ(*got, *c.repaired);
    }
  }
}

}  // namespace
}  // namespace orvale::ingest
