/*
 * Reads the ASCII digits of a text in two ways: one value per digit, and one decimal number per
 * unbroken run of digits, clamped to the 32-bit maximum.
 */
#include "orvale-ingest/redact/digit_runs.hpp"

#include <limits>

#include "orvale-ingest/text/ascii.hpp"

namespace orvale::ingest {

std::vector<std::uint32_t> digit_values(std::string_view text) {
  std::vector<std::uint32_t> values;
  for (const char c : text) {
    if (is_ascii_digit(c)) values.push_back(static_cast<std::uint32_t>(c - '0'));
  }
  return values;
}

std::vector<std::uint32_t> number_runs(std::string_view text) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
  std::vector<std::uint32_t> runs;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!is_ascii_digit(text[i])) {
      ++i;
      continue;
    }
    // The 64-bit accumulator holds at most the limit plus one, so one more digit cannot overflow
    // it. Example: "a12b99999999999" gives 12 and 4294967295.
    std::uint64_t value = 0;
    for (; i < text.size() && is_ascii_digit(text[i]); ++i) {
      value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
      if (value > kMax) value = kMax + 1;  // stays above the limit however long the run
    }
    runs.push_back(value > kMax ? static_cast<std::uint32_t>(kMax) : static_cast<std::uint32_t>(value));
  }
  return runs;
}

}  // namespace orvale::ingest
