/*
 * Tests the choice of a CSV delimiter from a first line, and the row parser, each as a table of
 * named rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvale-ingest/text/csv.hpp"

namespace orvale::ingest {
namespace {

using Rows = std::vector<CsvRow>;

// The rows pin the choice: the most frequent of comma, semicolon and tab on the first line wins,
// with ties going to the comma, then to the semicolon over the tab, and the comma is chosen when
// none occurs.
TEST(ChooseCsvDelimiter, Table) {
  const struct {
    const char* line;
    char delimiter;
  } cases[] = {
      {"a;b,c;d", ';'},
      {"a,b;c", ','},          // a tie with the comma
      {"a\tb;c", ';'},         // a tie of tab and semicolon above the commas
      {"a\tb\tc;d", '\t'},
      {"a", ','},
      {"", ','},
      {"\xEF\xBB\xBF" "a;b", ';'},
      {"a,b\nc;d;e;f", ','},   // only the first line counts
      {"a;b\r\n", ';'},
  };
  for (const auto& c : cases) EXPECT_EQ(choose_csv_delimiter(c.line), c.delimiter) << c.line;
}

// The rows cover quoting (doubled quotes, quoted line breaks, an unterminated quote taking the
// rest), line ends, byte-order marks and untrimmed cells. A final line feed ends a row without
// starting another, yet a lone "\n" gives one row with one empty cell.
TEST(ParseCsvRows, Table) {
  const struct {
    const char* name;
    std::string text;
    Rows rows;
  } cases[] = {
      {"quoted delimiter", "a,\"b,c\",d\n", {{"a", "b,c", "d"}}},
      {"doubled quote", "\"say \"\"hi\"\"\",x", {{"say \"hi\"", "x"}}},
      {"quote inside an unquoted cell", "ab\"c,d", {{"ab\"c", "d"}}},
      {"text after a closing quote", "\"ab\"c,d", {{"abc", "d"}}},
      {"quoted line break", "\"one\ntwo\",x\ny,z", {{"one\ntwo", "x"}, {"y", "z"}}},
      {"CR LF outside quotes, CR inside kept", "a,\"b\r\n\"\r\nc,d\r\n", {{"a", "b\r\n"}, {"c", "d"}}},
      {"final line feed makes no row", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
      {"blank line in the middle", "a\n\nb", {{"a"}, {""}, {"b"}}},
      {"byte-order marks skipped", "\xEF\xBB\xBF\xEF\xBB\xBF" "date;note\n1;x", {{"date", "note"}, {"1", "x"}}},
      {"tab-separated", "a\tb\tc,d\n1\t2\t3,4", {{"a", "b", "c,d"}, {"1", "2", "3,4"}}},
      {"trailing delimiter", "a,", {{"a", ""}}},
      {"unterminated quote takes the rest", "a,\"b\nc,d", {{"a", "b\nc,d"}}},
      {"empty quoted cell", "\"\",x", {{"", "x"}}},
      {"quote at the very end", "a,\"b\"", {{"a", "b"}}},
      {"cells not trimmed", " a , b ", {{" a ", " b "}}},
      {"rows of different lengths", "a,b,c\n1\n", {{"a", "b", "c"}, {"1"}}},
      {"empty text", "", {}},
      {"only a line feed", "\n", {{""}}},
  };
  // Whole row lists are compared, so a missing or extra row or cell fails.
  for (const auto& c : cases) EXPECT_EQ(parse_csv_rows(c.text), c.rows) << c.name;
}

}  // namespace
}  // namespace orvale::ingest
