/*
 * Checks trim_white_space and its start and end forms on ASCII and Unicode White_Space, empty and
 * all-blank texts, and the zero width space, which is not trimmed.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/text/white_space.hpp"

namespace orvale::ingest {
namespace {

TEST(WhiteSpace, TrimsUnicodeWhiteSpaceAtBothEnds) {
  // Each case gives the text and what remains after trimming both ends, the start only and the end
  // only.
  struct Case { std::string_view text, both, start, end; };
  // The é cases check that trimming back from a trailing space stops at the two-byte letter before
  // it and does not split it.
  const Case cases[] = {
      {"  a b  ", "a b", "a b  ", "  a b"},
      {"\t\n\v\f\r a\r\n", "a", "a\r\n", "\t\n\v\f\r a"},
      {"\u00a0\u2003x\u3000\u202f", "x", "x\u3000\u202f", "\u00a0\u2003x"},
      {"\u0085y\u2028\u2029", "y", "y\u2028\u2029", "\u0085y"},
      {"", "", "", ""},
      {"   ", "", "", ""},
      {"\u200bz\u200b", "\u200bz\u200b", "\u200bz\u200b", "\u200bz\u200b"},  // zero width space is not White_Space
      {"é ", "é", "é ", "é"},
      {"\u00e9\u00a0", "\u00e9", "\u00e9\u00a0", "\u00e9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trim_white_space(c.text), c.both) << c.text;
    EXPECT_EQ(trim_white_space_start(c.text), c.start) << c.text;
    EXPECT_EQ(trim_white_space_end(c.text), c.end) << c.text;
  }
  EXPECT_TRUE(is_blank(" \u3000\t"));
  EXPECT_FALSE(is_blank(" a "));
}

}  // namespace
}  // namespace orvale::ingest
