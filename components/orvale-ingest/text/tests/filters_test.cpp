/*
 * Checks the in-place list filters and the text helpers for splitting, white space and hex digits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvale-ingest/text/filters.hpp"

namespace orvale::ingest {
namespace {

using Names = std::vector<std::string>;

// The own name is removed and later duplicates go, in first-seen order. The comparison is
// case-sensitive, so "bob" stays beside "Bob".
TEST(ListFilters, OtherDistinctNames) {
  Names names{"Ann", "Bob", "Ann", "Me", "bob"};
  other_distinct_names(names, "Me");
  EXPECT_EQ(names, (Names{"Ann", "Bob", "bob"}));
}

// A candidate survives only if each given list holds it. An empty set of lists removes nothing,
// while one empty list among them removes every candidate.
TEST(ListFilters, NamesInEveryList) {
  Names candidates{"Ann", "Bob"};
  names_in_every_list(candidates, {{"Ann", "Bob"}, {"Bob", "Cy"}});
  EXPECT_EQ(candidates, (Names{"Bob"}));

  candidates = {"Ann", "Bob"};
  names_in_every_list(candidates, {});
  EXPECT_EQ(candidates, (Names{"Ann", "Bob"}));

  candidates = {"Ann", "Bob"};
  names_in_every_list(candidates, {{"Ann", "Bob"}, {}});
  EXPECT_TRUE(candidates.empty());
}

TEST(ListFilters, ChannelJsonMembersAndQuotedLines) {
  Names members{"c1/channel.json", "channel.json", "c2/Channel.json", "c3/channel.json.bak", "c4/messages.json"};
  channel_json_members(members);
  EXPECT_EQ(members, (Names{"c1/channel.json", "channel.json"}));

  // Only lines starting with ">" in the first column are dropped, a lone ">" included. A leading
  // space keeps the line, and empty lines stay.
  Names lines{"", "> quoted", " > kept", "text", ">"};
  drop_quoted_lines(lines);
  EXPECT_EQ(lines, (Names{"", " > kept", "text"}));
}

TEST(TextFilters, PiecesAndWhiteSpace) {
  EXPECT_EQ(non_empty_pieces("/a//b/", '/'), (std::vector<std::string_view>{"a", "b"}));
  EXPECT_TRUE(non_empty_pieces("", '/').empty());
  // Space, tab, CR, LF and form feed are removed, but vertical tab stays.
  EXPECT_EQ(strip_ascii_white_space("QU J\tz\r\nA\fx\vy"), "QUJzAx\vy");

  // Trimming also takes non-ASCII white space such as U+3000 and U+00A0, and pieces that trim to
  // nothing are dropped.
  Names pieces{" a ", "  ", "b", "\u3000c\u00A0", ""};
  trimmed_non_empty(pieces);
  EXPECT_EQ(pieces, (Names{"a", "b", "c"}));
}

TEST(TextFilters, HexDigitValuesAndLowBytes) {
  // Every character that is not a hex digit is skipped, so "4a G\n1" gives 4, 10 and 1. The next
  // line checks the characters just outside 0-9, a-f and A-F.
  EXPECT_EQ(hex_digit_values("4a G\n1"), (std::vector<std::uint8_t>{4, 10, 1}));
  EXPECT_EQ(hex_digit_values("09afAF@`gG/:"), (std::vector<std::uint8_t>{0, 9, 10, 15, 10, 15}));
  EXPECT_EQ(chars_to_low_bytes("\u00C3\u00A9"), "\xC3\xA9");
  // Only the low eight bits of a code point are kept, so U+0141 becomes 0x41.
  EXPECT_EQ(chars_to_low_bytes("\u0141x"), "\x41x");
}

}  // namespace
}  // namespace orvale::ingest
