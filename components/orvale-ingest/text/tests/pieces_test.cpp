/*
 * Checks the piece splitter and two list filters: splitting drops empty pieces, trimming also
 * drops pieces left blank, and only lines that begin with the quote mark are removed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvale-ingest/text/pieces.hpp"
#include "orvale-ingest/text/quoted_lines.hpp"

namespace orvale::ingest {
namespace {

using Names = std::vector<std::string>;

TEST(Pieces, NonEmptyAndTrimmed) {
  EXPECT_EQ(non_empty_pieces("/a//b/", '/'), (std::vector<std::string_view>{"a", "b"}));
  EXPECT_TRUE(non_empty_pieces("", '/').empty());

  // Both ends carry U+3000 and U+00A0, so trimming goes by Unicode White_Space and not by ASCII
  // space alone.
  Names pieces{" a ", "  ", "b", "\u3000c\u00A0", ""};
  trimmed_non_empty(pieces);
  EXPECT_EQ(pieces, (Names{"a", "b", "c"}));
}

TEST(DropQuotedLines, OnlyLinesStartingWithTheMark) {
  Names lines{"", "> quoted", " > kept", "text", ">"};
  drop_quoted_lines(lines);
  EXPECT_EQ(lines, (Names{"", " > kept", "text"}));
}

}  // namespace
}  // namespace orvale::ingest
