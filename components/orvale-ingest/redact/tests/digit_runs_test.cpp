#include <gtest/gtest.h>

#include "orvale-ingest/redact/digit_runs.hpp"

namespace orvale::ingest {
namespace {

using U = std::vector<std::uint32_t>;

TEST(DigitValues, AsciiDigitsOnly) {
  EXPECT_EQ(digit_values("4539 1488-0343 6467"), (U{4, 5, 3, 9, 1, 4, 8, 8, 0, 3, 4, 3, 6, 4, 6, 7}));
  EXPECT_EQ(digit_values("\u0663\uff11x"), U{});  // Arabic-Indic and full-width digits are skipped
  EXPECT_EQ(digit_values(""), U{});
}

TEST(NumberRuns, RunsOfDigitsWithTheLargeOnesCapped) {
  struct Case { std::string_view text; U expected; };
  const Case cases[] = {
      {"a12b007c99999999999", {12, 7, 4294967295u}},
      {"no digits", {}},
      {"4294967295 4294967296", {4294967295u, 4294967295u}},
      {"000000000000000000000042", {42}},  // leading zeros do not overflow
      {"1.5", {1, 5}},
      {"123456789012345678901234567890", {4294967295u}},
  };
  for (const auto& c : cases) EXPECT_EQ(number_runs(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace orvale::ingest
