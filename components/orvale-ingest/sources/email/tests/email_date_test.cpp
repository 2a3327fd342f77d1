/*
 * Tests parse_email_date on Date header forms with fixed offsets and obsolete zones, and
 * parse_pasted_sent_time on times copied from mail programs and read in a named time zone. Each
 * row is a text with its expected UTC second, or nullopt when the text must be rejected.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "orvale-ingest/sources/email/email_date.hpp"

namespace orvale::ingest {
namespace {

struct Case {
  const char* text;
  std::optional<UtcSecond> expected;
};

// Worked case: 10:52:37 +0200 is 08:52:37 UTC, which is 1057049557. 08:52:37 EDT, 04:52:37 PST and
// 12:52:37 UT all name 12:52:37 UTC, four hours (14400 s) later. Two-digit year 49 reads as 2049
// and 50 as 1950. The leap second 23:59:60 maps to the first second of the next year. A zone
// comment, leading blanks and letter case are ignored. A contradicting weekday, a missing comma, a
// full month or weekday name, an incomplete or out-of-range offset, and ISO text are all rejected.
TEST(EmailDate, Rfc2822AppendixExamplesAndObsoleteForms) {
  const Case cases[] = {
      {"Fri, 21 Nov 1997 09:55:06 -0600", 880127706},
      {"Tue, 1 Jul 2003 10:52:37 +0200", 1057049557},
      {"Thu, 13 Feb 1969 23:32:54 -0330", -27723426},
      {"Thu, 13 Feb 1969 23:32 -0330 (Newfoundland Time)", -27723480},  // A.5, unfolded
      {"21 Nov 97 09:55:06 GMT", 880106106},                             // A.6.2
      {"Tue, 1 Jul 2003 10:52:37 +0200 (CEST)", 1057049557},
      {"  tue,1 jul 2003 10:52:37 +0200", 1057049557},
      {"Tue, 1 Jul 2003 08:52:37 EDT", 1057063957},
      {"Tue, 1 Jul 2003 04:52:37 PST", 1057063957},
      {"Tue, 1 Jul 2003 12:52:37 UT", 1057063957},
      {"Tue, 1 Jul 2003 12:52:37 Z", 1057063957},
      {"Tue, 1 Jul 2003 12:52:37 a", 1057063957},  // military letters all read as +0000
      {"1 Jan 49 00:00 +0000", 2493072000},
      {"1 Jan 50 00:00 +0000", -631152000},
      {"1 Jan 050 00:00 +0000", -631152000},       // three digits count from 1900
      {"31 Dec 2016 23:59:60 +0000", 1483228800},  // a leap second
      {"Wed, 1 Jul 2003 10:52:37 +0200", std::nullopt},  // the day contradicts the date
      {"Tue, 1 Jul 2003 10:52:37", std::nullopt},        // no zone
      {"Tue, 1 Jul 2003 10:52:37 J", std::nullopt},
      {"Tue, 1 Jul 2003 10:52:37 +02", std::nullopt},
      {"Tue, 1 Jul 2003 10:52:37 +0260", std::nullopt},
      {"Tue, 31 Jun 2003 10:52:37 +0200", std::nullopt},
      {"Tue, 1 July 2003 10:52:37 +0200", std::nullopt},
      {"Tuesday, 1 Jul 2003 10:52:37 +0200", std::nullopt},
      {"Tue 1 Jul 2003 10:52:37 +0200", std::nullopt},
      {"2003-07-01T10:52:37Z", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_email_date(c.text), c.expected) << c.text;
}

// Worked case: 3:15 PM on 4 March 2024 is 15:15 CET (+0100), which is 14:15 UTC, or 1709561700.
// 12:15 AM is hour 0, 15 hours earlier, and 12:15 PM is noon, 3 hours earlier. Weekday and month
// must both be full or both abbreviated. In the spring gap, 02:30 takes the +0100 offset, giving
// 01:30 UTC. In the repeated autumn hour, 02:30 takes the first (+0200) occurrence, giving 00:30
// UTC.
TEST(PastedSentTime, MailProgramFormsInBerlin) {
  const auto berlin = find_time_zone("Europe/Berlin");
  ASSERT_TRUE(berlin);
  const Case cases[] = {
      {"Monday, March 4, 2024 3:15 PM", 1709561700},
      {"Monday, March 4, 2024 at 3:15 PM", 1709561700},
      {"Mon, Mar 4, 2024 3:15 PM", 1709561700},
      {"Mon, Mar 4, 2024 3:15\u202FPM", 1709561700},  // the narrow space of newer mail programs
      {"4 March 2024 15:15", 1709561700},
      {"2024-03-04 15:15", 1709561700},
      {"  2024-03-04 15:15  ", 1709561700},
      {"monday, march 4, 2024 3:15 pm", 1709561700},
      {"Monday, March 4, 2024 12:15 AM", 1709561700 - 15 * 3600},
      {"Monday, March 4, 2024 12:15 PM", 1709561700 - 3 * 3600},
      {"Mon, March 4, 2024 3:15 PM", std::nullopt},      // abbreviated weekday with a full month
      {"Monday, Mar 4, 2024 3:15 PM", std::nullopt},
      {"Tuesday, March 4, 2024 3:15 PM", std::nullopt},  // the weekday contradicts the date
      {"Monday, March 4, 2024 13:15 PM", std::nullopt},
      {"2024-03-04 15:15:00", std::nullopt},
      {"2024-03-31 02:30", 1711848600},  // skipped by the spring change: the offset before it
      {"2024-10-27 02:30", 1729989000},  // repeated in autumn: the first occurrence
  };
  for (const Case& c : cases) EXPECT_EQ(parse_pasted_sent_time(c.text, *berlin), c.expected) << c.text;
}

}  // namespace
}  // namespace orvale::ingest
