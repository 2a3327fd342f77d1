/*
 * Tests the export timestamp parser and formatter against tables of accepted and refused texts,
 * and against GNU date run through a shell pipe, a test that is skipped when date cannot be run.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "orvale-ingest/time/export_time.hpp"

namespace orvale::ingest {
namespace {

// The instant that most accepted cases write in different forms.
constexpr UtcSecond k20230405T060708Z = 1680674828;

TEST(ParseExportTime, AcceptedForms) {
  struct Case { std::string text; UtcSecond expected; };
  // The last rows reach the ends of the timestamp range, once in UTC and once through a +22:00
  // offset.
  const Case cases[] = {
      {"2023-04-05T06:07:08Z", k20230405T060708Z},
      {"2023-04-05T08:07:08+02:00", k20230405T060708Z},
      {"2023-04-05T01:07:08-05:00", k20230405T060708Z},
      {"2023-04-05T08:07:08+0200", k20230405T060708Z},
      {"2023-04-05 06:07:08 UTC", k20230405T060708Z},
      {"  2023-04-05 06:07:08 \t", k20230405T060708Z},
      {"2023-04-05 06:07:08 UTC UTC", k20230405T060708Z},
      {"2023-04-05 06:07:08 UTC UTC UTC", k20230405T060708Z},
      {"2023-04-05 06:07:08+00:00", k20230405T060708Z},  // a space for the T
      {"2023-04-05t06:07:08z", k20230405T060708Z},
      {"2023-04-05T06:07:08.999Z", k20230405T060708Z},   // the fraction is dropped
      {"2023-04-05T06:07:08.123456789Z", k20230405T060708Z},
      {"2023-04-05T06:07:08+00:00[Europe/London]", k20230405T060708Z},
      {"\u00a02023-04-05T06:07:08Z\u3000", k20230405T060708Z},  // Unicode white space around
      {"2024-02-29 10:00:00", 1709200800},
      {"1969-12-31 23:59:59", -1},
      {"1970-01-01T00:00:00Z", 0},
      {"2016-12-31T23:59:60Z", 1483228799},  // a leap second keeps the last second of its minute
      {"9999-12-30T22:00:00Z", 253402207200},
      {"9999-12-31T20:00:00+22:00", 253402207200},
      {"-9999-01-02 01:59:59", -377705023201},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_export_time(c.text), std::optional<UtcSecond>(c.expected)) << c.text;
  }
}

TEST(ParseExportTime, RefusedForms) {
  // Among these, second 60 in the plain form is refused although the offset form accepts it, and
  // the range cases lie one second past each end.
  const char* cases[] = {
      "",
      "   ",
      "2023-02-29 10:00:00",        // not a leap year
      "2023-04-05 06:07",           // no seconds
      "2023-04-05T06:07:08",        // a T but no offset
      "2023-04-05  06:07:08",       // two spaces
      "2023-04-05 24:00:00",
      "2023-04-05 23:60:00",
      "2023-04-05 23:59:60",
      "2023-13-05 06:07:08",
      "2023-04-31 06:07:08",
      "23-04-05 06:07:08",
      "2023-4-5 06:07:08",
      "2023-04-05 06:07:08 utc",    // only the upper-case suffix is removed
      "2023-04-05 06:07:08 UTCx",
      "2023-04-05 06:07:08.5",      // the plain form has no fraction
      "2023-04-05T06:07:08.Z",
      "2023-04-05T06:07:08+24:00",
      "2023-04-05T06:07:08+02",
      "2023-04-05T06:07:08Zjunk",
      "2023-04-05T06:07:08Z[",
      "9999-12-30T22:00:01Z",       // past the last timestamp
      "9999-12-31T23:59:59+23:59",
      "9999-12-31 00:00:00",
      "-9999-01-02 01:59:58",       // before the first
      "-9999-01-01T00:00:00Z",
  };
  for (const char* text : cases) {
    EXPECT_EQ(parse_export_time(text), std::nullopt) << text;
  }
}

// The offset form alone: the plain UTC form, which names no offset, is refused.
TEST(ParseRfc3339Time, NeedsAnOffset) {
  struct Case { std::string text; std::optional<UtcSecond> expected; };
  // Texts the export parser would accept in the plain form yield none here.
  const Case cases[] = {
      {"2023-04-05T06:07:08Z", k20230405T060708Z},
      {"2023-04-05T08:07:08.5+02:00", k20230405T060708Z},
      {" 2023-04-05T06:07:08Z ", k20230405T060708Z},
      {"2023-04-05 06:07:08", std::nullopt},
      {"2023-04-05 06:07:08 UTC", std::nullopt},
      {"2023-04-05T06:07:08", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_rfc3339_time(c.text), c.expected) << c.text;
}

// -62167219200 is the first second of year 0 and gives the same text as the out-of-range fallback,
// so only the neighbouring instants tell the two cases apart.
TEST(FormatUtcSeconds, WritesTwentyCharactersInRange) {
  EXPECT_EQ(format_utc_seconds(0), "1970-01-01T00:00:00Z");
  EXPECT_EQ(format_utc_seconds(k20230405T060708Z), "2023-04-05T06:07:08Z");
  EXPECT_EQ(format_utc_seconds(-1), "1969-12-31T23:59:59Z");
  EXPECT_EQ(format_utc_seconds(-62167219200), "0000-01-01T00:00:00Z");
  EXPECT_EQ(format_utc_seconds(253402207200), "9999-12-30T22:00:00Z");
  EXPECT_EQ(format_utc_seconds(253402207201), "0000-01-01T00:00:00Z");
  EXPECT_EQ(format_utc_seconds(-377705023201), "-9999-01-02T01:59:59Z");
  EXPECT_EQ(format_utc_seconds(-377705023202), "0000-01-01T00:00:00Z");
  EXPECT_EQ(format_utc_seconds(INT64_MIN), "0000-01-01T00:00:00Z");
  EXPECT_EQ(format_utc_seconds(INT64_MAX), "0000-01-01T00:00:00Z");
}

// GNU date is an independent reading of the same calendar.
std::optional<std::string> gnu_date(const std::string& args) {
  // LC_ALL=C and TZ=UTC fix the output format; error output is discarded, and a nonzero exit
  // status gives none.
  const std::string command = "LC_ALL=C TZ=UTC date -u " + args + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[128];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  if (pclose(pipe) != 0) return std::nullopt;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

TEST(ExportTime, AgreesWithGnuDate) {
  // A trivial query tells whether date runs at all; if not, the test is skipped rather than
  // failed.
  if (!gnu_date("-d @0 +%s")) GTEST_SKIP() << "GNU date is not available";
  // Edges of days and of the epoch, a leap day, both sides of the 32-bit signed limit, far years
  // and the last timestamp.
  const UtcSecond instants[] = {
      0, -1, 1, 86399, 86400, -86400, -86401, 951782400 /* 2000-02-29 */, 951868799, 1709164800,
      k20230405T060708Z, 2147483647, 2147483648, 4102444800, -2208988800 /* 1900 */, -62135596800 /* year 1 */,
      -62167219200 /* year 0 */, 32503680000 /* year 3000 */, 253402207200, 1483228799, 1234567890,
  };
  for (const UtcSecond at : instants) {
    // Each instant must format as date prints it and parse back from that text.
    const std::string text = format_utc_seconds(at);
    const auto expected = gnu_date("-d @" + std::to_string(at) + " +%Y-%m-%dT%H:%M:%SZ");
    ASSERT_TRUE(expected) << at;
    EXPECT_EQ(text, *expected) << at;

    EXPECT_EQ(parse_export_time(text), at) << text;
    // The plain form with a " UTC" suffix, as date prints it, must name the same second.
    const auto plain = gnu_date("-d @" + std::to_string(at) + " '+%Y-%m-%d %H:%M:%S UTC'");
    ASSERT_TRUE(plain);
    EXPECT_EQ(parse_export_time(*plain), at) << *plain;
    // The same instant written with an offset: GNU date reads it back to the same second.
    const auto shifted = gnu_date("-d @" + std::to_string(at - 12600) + " +%Y-%m-%dT%H:%M:%S-03:30");
    ASSERT_TRUE(shifted);
    // 12600 s is 3 h 30 min, so the clock reading of at - 12600 written with -03:30 names at
    // itself.
    if (at - 12600 >= -62167219200) {  // four-digit years only
      EXPECT_EQ(parse_export_time(*shifted), at) << *shifted;
      // GNU date reads the same offset text, as a second check on the parser.
      EXPECT_EQ(gnu_date("-d '" + *shifted + "' +%s"), std::to_string(at)) << *shifted;
    }
  }
}

}  // namespace
}  // namespace orvale::ingest
