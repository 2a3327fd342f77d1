/*
 * Reads a signed 64-bit integer from text that must be a sign and digits. The characters are
 * checked first, so from_chars sees digits only and fails only on a magnitude above 2^64 - 1.
 */
#include "orvale-ingest/text/decimal.hpp"

#include <charconv>

namespace orvale::ingest {

std::optional<std::int64_t> parse_strict_decimal(std::string_view text) noexcept {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // The magnitude as unsigned, so that the most negative value reads too.
  std::uint64_t magnitude = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  constexpr std::uint64_t max_positive = static_cast<std::uint64_t>(INT64_MAX);
  if (negative) {
    // The negative range reaches one further: "-9223372036854775808" gives 2^63, which becomes
    // INT64_MIN without negating, while 2^63 + 1 is refused.
    if (magnitude > max_positive + 1) return std::nullopt;
    return magnitude == max_positive + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
  }
  if (magnitude > max_positive) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

}  // namespace orvale::ingest
