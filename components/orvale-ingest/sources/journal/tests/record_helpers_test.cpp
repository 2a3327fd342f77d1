/*
 * Unit tests that pin the journal record helpers to exact outputs. The helpers covered are
 * ASCII-only lower-casing, labelled lines built from CSV cells and from label/value pairs,
 * front-matter field maps, JSON Lines parsing, and the stems of JSON member names. Each test
 * compares a whole result against edge cases such as empty input, stray whitespace, non-ASCII text
 * and repeated keys.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/sources/journal/record_helpers.hpp"

namespace orvale::ingest {
namespace {

using Texts = std::vector<std::string>;

TEST(RecordHelpers, LowerAsciiAll) {
  // Only ASCII letters change; the non-ASCII letters pass through untouched.
  EXPECT_EQ(lower_ascii_all({"Journal/Entry.MD", "ÄÖ Ü", ""}), (Texts{"journal/entry.md", "ÄÖ Ü", ""}));
}

TEST(RecordHelpers, CsvLabelledLines) {
  const Texts headers{" Mood ", "Energy", "Note\t"};
  // Each cell is a header index and a value. The header is trimmed, the value is kept as written,
  // and lines come out in cell order, so " a b " yields "Note:  a b ".
  EXPECT_EQ(csv_labelled_lines(headers, {{0, "good"}, {2, " a b "}, {1, ""}}),
            (Texts{"Mood: good", "Note:  a b ", "Energy: "}));
  EXPECT_TRUE(csv_labelled_lines(headers, {}).empty());
}

TEST(RecordHelpers, LabelValueLines) {
  // Label and value are joined by ": " without trimming, so an empty pair still gives ": ".
  EXPECT_EQ(label_value_lines({{"Mood", "good"}, {"", ""}, {" Note ", "a: b"}}), (Texts{"Mood: good", ": ", " Note : a: b"}));
  EXPECT_TRUE(label_value_lines({}).empty());
}

TEST(RecordHelpers, FrontMatterFields) {
  using Fields = std::map<std::string, std::string>;
  // The key ends at the first colon and is lower-cased; a later duplicate key wins.
  EXPECT_EQ(front_matter_fields({"Title: One: Two", "title: Three"}), (Fields{{"title", "Three"}}));
  // Keys and values lose surrounding whitespace and line endings, and lines without a colon are
  // skipped.
  EXPECT_EQ(front_matter_fields({"  Date :  2021-05-01 \r\n", "tags: [a, b]\n", "no colon here", ":empty key"}),
            (Fields{{"date", "2021-05-01"}, {"tags", "[a, b]"}, {"", "empty key"}}));
  EXPECT_EQ(front_matter_fields({"TITLE: Été"}), (Fields{{"title", "Été"}}));
}

TEST(RecordHelpers, JsonLinesRecords) {
  // Blank, whitespace-only and CRLF-ended lines are skipped; any JSON value may form a record.
  const auto ok = json_lines_records("{\"a\":1}\n\n  \r\n[2]\r\n\"x\"");
  ASSERT_TRUE(ok) << ok.error().text();
  ASSERT_EQ(ok->size(), 3u);
  EXPECT_TRUE((*ok)[0].find("a"));
  EXPECT_TRUE((*ok)[1].as_array());
  EXPECT_EQ(*(*ok)[2].as_string(), "x");

  const auto broken = json_lines_records("{\"a\":1}\n{\"b\":\n{\"c\":3}\n");
  ASSERT_FALSE(broken);
  // The position counts within the failing record, not within the whole input.
  EXPECT_EQ(broken.error().text(), "EOF while parsing a value at line 1 column 5");

  const auto empty = json_lines_records("\n \n");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

TEST(RecordHelpers, JsonMemberStems) {
  // The extension matches in any case but must be the last one, and stems keep their case; ".json"
  // alone gives no stem.
  EXPECT_EQ(json_member_stems({"Journal/2021.JSON", "Journal/2021.html", "a.b.json", ".json", "notes/x.json/y.txt", "plain"}),
            (std::set<std::string>{"Journal/2021", "a.b"}));
}

}  // namespace
}  // namespace orvale::ingest
