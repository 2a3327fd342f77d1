/*
 * Checks the time layer against fixed cases: floor division, civil-date validation and conversion,
 * zone lookup in the tz database, the gap and fold rule of `to_utc`, the TZ-based system zone
 * name, and the clocks. The zone cases need Europe/Berlin and America/New_York in the machine's
 * database. One test sets the process's TZ variable and then restores it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "orvale-ingest/time/calendar.hpp"
#include "orvale-ingest/time/clock.hpp"
#include "orvale-ingest/time/time_zone.hpp"

namespace orvale::ingest {
namespace {

// Both helpers dereference the optional, so they take only valid civil times. `local` reuses the
// UTC arithmetic because a wall-clock reading counts seconds the same way, just without a zone.
LocalSeconds local(CivilTime t) { return {*seconds_from_civil(t)}; }
UtcSecond utc(CivilTime t) { return *seconds_from_civil(t); }

// Truncating division would give 0 for -1/1000, while flooring gives -1. With a negative divisor,
// 7/-2 = -3.5 floors to -4 and -7/-2 = 3.5 floors to 3.
TEST(FloorDiv, RoundsTowardNegativeInfinity) {
  struct Case { std::int64_t value, divisor, expected; };
  for (const Case c : {Case{-1, 1000, -1}, {-1000, 1000, -1}, {-1001, 1000, -2}, {999, 1000, 0}, {1000, 1000, 1},
                       {0, 1000, 0}, {7, -2, -4}, {-7, -2, 3}}) {
    EXPECT_EQ(floor_div(c.value, c.divisor), c.expected) << c.value << " / " << c.divisor;
  }
}

// 2024 and 2000 are leap years; 2023 is not, and neither is 1900, a century year off the 400-year
// cycle. Hour 24, minute 60 and second 60 are all rejected.
TEST(Calendar, ValidatesTheDateAndTime) {
  struct Case { CivilTime t; bool ok; };
  const Case cases[] = {
      {{2024, 2, 29, 10, 0, 0}, true},  {{2023, 2, 29, 10, 0, 0}, false}, {{1900, 2, 29, 0, 0, 0}, false},
      {{2000, 2, 29, 0, 0, 0}, true},   {{2023, 4, 31, 0, 0, 0}, false},  {{2023, 13, 1, 0, 0, 0}, false},
      {{2023, 0, 1, 0, 0, 0}, false},   {{2023, 1, 0, 0, 0, 0}, false},   {{2023, 1, 1, 24, 0, 0}, false},
      {{2023, 1, 1, 23, 60, 0}, false}, {{2023, 1, 1, 23, 59, 60}, false}, {{2023, 12, 31, 23, 59, 59}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(seconds_from_civil(c.t).has_value(), c.ok) << c.t.year << "-" << c.t.month << "-" << c.t.day;
  }
}

// Second -1 must land on the previous day, which works only if the conversion floors rather than
// truncates. The loop round-trips values on both sides of the epoch, including some far from it.
TEST(Calendar, RoundTripsAcrossTheEpochAndFarYears) {
  EXPECT_EQ(utc({1970, 1, 1, 0, 0, 0}), 0);
  EXPECT_EQ(utc({1969, 12, 31, 23, 59, 59}), -1);
  EXPECT_EQ(utc({2023, 4, 5, 6, 7, 8}), 1680674828);
  for (const std::int64_t s : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{-86401}, std::int64_t{1680674828},
                               std::int64_t{-377705023201}, std::int64_t{253402207200}}) {
    EXPECT_EQ(seconds_from_civil(civil_from_seconds(s)), s);
  }
  EXPECT_EQ(civil_from_seconds(-1), (CivilTime{1969, 12, 31, 23, 59, 59}));
}

TEST(TimeZone, FindsDatabaseZonesAndRefusesUnknownNames) {
  const auto berlin = find_time_zone("Europe/Berlin");
  ASSERT_TRUE(berlin);
  EXPECT_EQ(berlin->name(), "Europe/Berlin");
  EXPECT_TRUE(find_time_zone("UTC"));
  EXPECT_FALSE(find_time_zone("Mars/Olympus_Mons"));
  EXPECT_FALSE(find_time_zone(""));
}

// Berlin is +3600 in January and +7200 in July, so 12:00 UTC reads 14:00 there. The +05:30 zone is
// 19800 seconds east, so 12:00 local minus 19800 gives 06:30 UTC.
TEST(TimeZone, OffsetsFollowDaylightSavingTime) {
  const auto berlin = *find_time_zone("Europe/Berlin");
  EXPECT_EQ(berlin.offset_at(utc({2024, 1, 15, 12, 0, 0})), 3600);
  EXPECT_EQ(berlin.offset_at(utc({2024, 7, 15, 12, 0, 0})), 7200);
  EXPECT_EQ(berlin.to_local(utc({2024, 7, 15, 12, 0, 0})), local({2024, 7, 15, 14, 0, 0}));
  EXPECT_EQ(TimeZone::utc().offset_at(utc({2024, 7, 15, 12, 0, 0})), 0);
  EXPECT_EQ(TimeZone::fixed("+05:30", 19800).to_utc(local({2024, 7, 15, 12, 0, 0})), utc({2024, 7, 15, 6, 30, 0}));
}

// Readings that a change skips take the offset before the gap; readings that occur twice take the
// first occurrence.
TEST(TimeZone, GapAndFoldRule) {
  // Worked cases: Berlin 02:30 on 2024-03-31 is taken at CET (+3600), giving 01:30 UTC. Berlin
  // 02:30 on 2024-10-27 first occurs at CEST (+7200), giving 00:30 UTC. New York 01:30 on
  // 2024-11-03 first occurs at EDT (-14400), giving 05:30 UTC.
  struct Case { const char* zone; CivilTime reading; CivilTime expected_utc; };
  const Case cases[] = {
      // Berlin springs from 02:00 CET to 03:00 CEST on 2024-03-31.
      {"Europe/Berlin", {2024, 3, 31, 2, 30, 0}, {2024, 3, 31, 1, 30, 0}},   // 03:30 CEST
      {"Europe/Berlin", {2024, 3, 31, 2, 0, 0}, {2024, 3, 31, 1, 0, 0}},     // 03:00 CEST
      {"Europe/Berlin", {2024, 3, 31, 1, 59, 59}, {2024, 3, 31, 0, 59, 59}}, // before the gap
      {"Europe/Berlin", {2024, 3, 31, 3, 0, 0}, {2024, 3, 31, 1, 0, 0}},     // after the gap
      // Berlin falls from 03:00 CEST back to 02:00 CET on 2024-10-27: 02:30 occurs twice.
      {"Europe/Berlin", {2024, 10, 27, 2, 30, 0}, {2024, 10, 27, 0, 30, 0}},
      {"Europe/Berlin", {2024, 10, 27, 3, 0, 0}, {2024, 10, 27, 2, 0, 0}},
      // New York springs from 02:00 EST to 03:00 EDT on 2024-03-10.
      {"America/New_York", {2024, 3, 10, 2, 30, 0}, {2024, 3, 10, 7, 30, 0}},  // 03:30 EDT
      // New York falls back on 2024-11-03: 01:30 EDT comes first.
      {"America/New_York", {2024, 11, 3, 1, 30, 0}, {2024, 11, 3, 5, 30, 0}},
      {"America/New_York", {2024, 11, 3, 0, 59, 0}, {2024, 11, 3, 4, 59, 0}},
      {"America/New_York", {2024, 11, 3, 2, 0, 0}, {2024, 11, 3, 7, 0, 0}},
  };
  for (const auto& c : cases) {
    const auto zone = *find_time_zone(c.zone);
    EXPECT_EQ(zone.to_utc(local(c.reading)), utc(c.expected_utc))
        << c.zone << " " << c.reading.month << "-" << c.reading.day << " " << c.reading.hour << ":" << c.reading.minute;
  }
  // A skipped reading shows up at the same wall-clock minute one hour later.
  const auto berlin = *find_time_zone("Europe/Berlin");
  // 01:30 UTC is after the switch, so it reads back at +7200 as 03:30.
  EXPECT_EQ(berlin.to_local(berlin.to_utc(local({2024, 3, 31, 2, 30, 0}))), local({2024, 3, 31, 3, 30, 0}));
}

// The old value is copied into a string before setenv can change what getenv returned. EXPECT
// rather than ASSERT lets the restore at the end run even after a failure. An unknown name only
// has to yield some name the database knows.
TEST(TimeZone, SystemZoneNameComesFromTzOrFallsBackToUtc) {
  const char* saved = std::getenv("TZ");
  const std::string before = saved ? saved : "";
  setenv("TZ", "America/New_York", 1);
  EXPECT_EQ(system_time_zone_name(), "America/New_York");
  setenv("TZ", ":Europe/Berlin", 1);
  EXPECT_EQ(system_time_zone_name(), "Europe/Berlin");
  setenv("TZ", "Nowhere/Land", 1);
  EXPECT_TRUE(find_time_zone(system_time_zone_name()));  // the system's zone, or UTC
  if (saved) {
    setenv("TZ", before.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
}

// The fixed clock is read through the `Clock` base to test the seam, and it may be set before the
// epoch.
TEST(Clock, FixedClockStandsWhereItIsSet) {
  FixedClock clock(1'700'000'000);
  const Clock& seam = clock;
  EXPECT_EQ(seam.now(), 1'700'000'000);
  clock.set(-5);
  EXPECT_EQ(seam.now(), -5);
  EXPECT_GT(wall_clock().now(), 1'700'000'000);  // the machine's clock is past 2023
}

}  // namespace
}  // namespace orvale::ingest
