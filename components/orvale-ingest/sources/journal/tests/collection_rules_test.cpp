/*
 * Tests for list_item_texts, trimmed_non_blank and the record key lookups in both lists.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/sources/journal/collection_rules.hpp"
#include "orvale-ingest/sources/journal/record_keys.hpp"

namespace orvale::ingest {
namespace {

using Texts = std::vector<std::string>;

// Only an exact "text" member holding a string or a number counts; other element kinds, other
// member types and "Text" give nothing.
TEST(ListItemTexts, TextMembersThatAreStringsOrNumbers) {
  const auto items = json::parse_json_value_text(
      R"([{"text":"milk"},{"text":2},{"text":true},{},"eggs",{"text":null},{"text":["x"]},{"Text":"no"}])");
  EXPECT_EQ(list_item_texts(*items->as_array()), (Texts{"milk", "2"}));
  EXPECT_TRUE(list_item_texts({}).empty());
}

TEST(TrimmedNonBlank, TrimsAndDropsBlanks) {
  // Trimming also removes the Unicode no-break and em spaces, not just ASCII spaces.
  EXPECT_EQ(trimmed_non_blank({" a ", "", "   ", "b", "\u00a0c\u2003"}), (Texts{"a", "b", "c"}));
}

TEST(DateColumns, ByDateKeyPlaceThenColumn) {
  // Date in column 4 (place 2) comes before Created At in column 1 (place 4).
  EXPECT_EQ(date_columns_in_order({"mood", "createdat", "note", "title", "date"}), (std::vector<std::size_t>{4, 1}));
  // Both "date" columns share place 2 and so come in column order, ahead of "ts" at place 26.
  EXPECT_EQ(date_columns_in_order({"ts", "date", "x", "date"}), (std::vector<std::size_t>{1, 3, 0}));
  EXPECT_TRUE(date_columns_in_order({"text", "Date"}).empty());  // headers are given folded
}

TEST(RecordKeys, PlacesInTheirLists) {
  EXPECT_EQ(text_key_place("fulltext"), 0u);
  EXPECT_EQ(text_key_place("text"), 1u);
  // 24 and 26 are the last indexes of the 25 text keys and the 27 date keys.
  EXPECT_EQ(text_key_place("answer"), 24u);
  EXPECT_EQ(text_key_place("title"), std::nullopt);
  EXPECT_EQ(date_key_place("fulldate"), 0u);
  EXPECT_EQ(date_key_place("ts"), 26u);
  // Lookups do no folding of their own; underscores must be removed by the caller.
  EXPECT_EQ(date_key_place("created_at"), std::nullopt);
}

}  // namespace
}  // namespace orvale::ingest
