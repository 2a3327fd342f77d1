/*
 * Converts between civil readings and seconds since the epoch through the date library's day
 * counts, with a second count split into whole days and the seconds within the day.
 */
#include "orvale-ingest/time/calendar.hpp"

#include <chrono>

#include <date/date.h>

namespace orvale::ingest {

std::optional<std::int64_t> seconds_from_civil(const CivilTime& t) noexcept {
  // date::year only holds -32767 to 32767, so other years are refused before one is built.
  if (t.year < -32767 || t.year > 32767) return std::nullopt;
  const date::year_month_day ymd{date::year{t.year}, date::month{t.month}, date::day{t.day}};
  if (!ymd.ok() || t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
  const std::int64_t days = date::sys_days{ymd}.time_since_epoch().count();
  // Fields are range-checked above, so e.g. 1970-01-02 01:00:00 gives 1 * 86400 + 3600 = 90000.
  return days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

CivilTime civil_from_seconds(std::int64_t seconds) noexcept {
  // Flooring keeps in_day within 0 to 86399 for negative input: -1 gives day -1 and in_day 86399,
  // which reads 1969-12-31 23:59:59.
  const std::int64_t days = floor_div(seconds, 86400);
  const std::int64_t in_day = seconds - days * 86400;
  const date::year_month_day ymd{date::sys_days{date::days{days}}};
  CivilTime t;
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<unsigned>(ymd.month());
  t.day = static_cast<unsigned>(ymd.day());
  t.hour = static_cast<unsigned>(in_day / 3600);
  t.minute = static_cast<unsigned>(in_day / 60 % 60);
  t.second = static_cast<unsigned>(in_day % 60);
  return t;
}

}  // namespace orvale::ingest
