#pragma once
// Calendar arithmetic on whole seconds, with no time zone.
#include <cstdint>
#include <optional>

namespace orvale::ingest {

// Division rounding toward negative infinity, so -1 ms is second -1, not second 0.
constexpr std::int64_t floor_div(std::int64_t value, std::int64_t divisor) noexcept {
  const std::int64_t q = value / divisor;
  return (value % divisor != 0 && ((value < 0) != (divisor < 0))) ? q - 1 : q;
}

// A reading of a calendar and a 24-hour clock (proleptic Gregorian; year 0 is 1 BC).
struct CivilTime {
  std::int32_t year = 1970;
  unsigned month = 1;
  unsigned day = 1;
  unsigned hour = 0;
  unsigned minute = 0;
  unsigned second = 0;
  bool operator==(const CivilTime&) const = default;
};

// Seconds since 1970-01-01T00:00:00 on the same clock; none unless the date exists (month 1-12,
// a day of that month, Gregorian leap years, years -32767 to 32767) and the time is 00:00:00 to
// 23:59:59.
std::optional<std::int64_t> seconds_from_civil(const CivilTime& t) noexcept;

// The reading at `seconds` since 1970-01-01T00:00:00.
CivilTime civil_from_seconds(std::int64_t seconds) noexcept;

}  // namespace orvale::ingest
