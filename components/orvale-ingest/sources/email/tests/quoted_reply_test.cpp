/*
 * Checks strip_quoted_reply on a table of bodies, each row named for the cue it tests: attribution
 * lines, reply header blocks, original-message markers, quoted lines, signatures and notice
 * trailers cut the body there, while near misses stay whole; a second test checks the length cap.
 */
#include <gtest/gtest.h>

#include <string>

#include "orvale-ingest/sources/email/quoted_reply.hpp"

namespace orvale::ingest {
namespace {

// One table row; name is streamed into each failed check so the failing row can be told apart.
struct Case {
  const char* name;
  std::string body;
  std::string expected;
};

// Output lines are joined by "\n" whatever the input used (CRLF or lone CR), and trailing blank
// lines are dropped, as the first and last rows show.
TEST(StripQuotedReply, KeepsOnlyTheNewWords) {
  const Case cases[] = {
      {"attribution then quotes", "Thanks!\r\n\r\nOn Mon, 4 Mar 2024, Ann <ann@x.org> wrote:\r\n> Lunch?\r\n", "Thanks!"},
      {"attribution broken in two", "Sure.\nOn Mon, 4 Mar 2024 at 10:00, Ann\n<ann@x.org> wrote:\n> hi\n", "Sure."},
      {"second line quoted keeps the first",
       "Sure.\nOn Monday we met\n> and Bob wrote:\nok", "Sure.\nOn Monday we met\nok"},
      {"reply header block", "See below.\nFrom: Ann\nTo: Bob\nSent: Monday\nSubject: x\nold text", "See below."},
      {"From: without Sent: stays", "From: the desk of Ann\na\nb\nc\nd\nSent: late", "From: the desk of Ann\na\nb\nc\nd\nSent: late"},
      {"Sent: indented counts", "Hi\nFrom: Ann\n   Sent: Monday\nold", "Hi"},
      {"outlook marker", "Yes\n-----Original Message-----\nold", "Yes"},
      {"marker in any case", "Yes\n----- ORIGINAL message -----\nold", "Yes"},
      {"marker with other spacing stays", "Yes\n-----  original message -----\nold",
       "Yes\n-----  original message -----\nold"},
      {"quoted line dropped, indented kept", "a\n> quoted\n  > indented\nb", "a\n  > indented\nb"},
      {"signature", "Best,\nAnn\n-- \nAnn Smith\nCEO", "Best,\nAnn"},
      {"two hyphens without space stay", "a\n--\nb", "a\n--\nb"},
      {"signature first", "-- \nAnn", ""},
      {"trailer in capitals", "Please sign.\n\nCONFIDENTIALITY NOTICE: this is private.\nmore", "Please sign."},
      {"trailer first", "Disclaimer: nothing\nmore", ""},
      {"short lines never start history", "On\nwrote:", "On\nwrote:"},
      {"empty", "", ""},
      {"lone carriage returns", "a\rb\r\r", "a\nb"},
  };
  // All rows run in one test, so the row name attached with << is the only way to see which row
  // failed.
  for (const Case& c : cases) EXPECT_EQ(strip_quoted_reply(c.body), c.expected) << c.name;
}

// A single 25,000-byte line holds no cue, so only the message text limit shortens it, keeping its
// first 20,000 bytes.
TEST(StripQuotedReply, LongBodyIsCutByTheMessageTextLimit) {
  std::string body(25'000, 'x');
  const std::string stripped = strip_quoted_reply(body);
  EXPECT_EQ(stripped, std::string(20'000, 'x'));
}

}  // namespace
}  // namespace orvale::ingest
