/*
 * Tests json_value_to_text on key priority, key folding, depth and cleaning. Also covered are
 * text_or_embedded_json, array_element_texts, category_values, first_text_column and
 * markdown_member_texts.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/sources/journal/collection_rules.hpp"
#include "orvale-ingest/sources/journal/json_text.hpp"
#include "orvale-ingest/sources/journal/record_helpers.hpp"

namespace orvale::ingest {
namespace {

using Texts = std::vector<std::string>;

json::JsonDocument parse(std::string_view text) { return json::parse_json_value_text(text).value(); }

TEST(JsonValueToText, TextKeysByPlaceThenKeyOrder) {
  struct Case { const char* name; std::string_view json; std::string text; };
  // In "too deep" the innermost object sits at depth 3 and gives nothing, and "a":1 is no text
  // key. In "a string at any depth" the string itself is at depth 3 and is kept.
  const Case cases[] = {
      {"fullText before Body", R"({"Body":"x","fullText":"y"})", "y"},
      {"text before body", R"({"Body":"x","text":"y"})", "y"},
      {"a blank first choice falls through", R"({"Body":"x","text":"  "})", "x"},
      {"Text before text (key order)", R"({"text":"lower","Text":"upper"})", "upper"},
      {"folded keys", R"({"Full_Text":"a","journal-entry":"b"})", "a"},
      {"no text key", R"({"title":"t","date":"d"})", ""},
      {"array of texts", R"(["a"," ",{"note":"b"}])", "a\nb"},
      {"kept texts are not trimmed", R"([" a ","b "])", " a \nb "},
      {"strings are cleaned", R"({"text":"M\u00c3\u00bcller &amp; Co"})", "Müller & Co"},
      {"numbers give nothing", R"({"text":5})", ""},
      {"nested object", R"({"content":{"body":"deep"}})", "deep"},
      {"too deep", R"({"a":1,"text":{"text":{"text":{"text":"x"}}}})", ""},
      {"a string at any depth", R"({"text":{"text":{"text":"x"}}})", "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(json_value_to_text(parse(c.json), 0), c.text) << c.name;
}

TEST(TextOrEmbeddedJson, FlattensJsonCells) {
  EXPECT_EQ(text_or_embedded_json(R"(["a","b"])"), "a\nb");
  EXPECT_EQ(text_or_embedded_json("[not json"), "[not json");
  // A cell that parses as JSON but has no text key comes back unchanged; non-JSON cells are still
  // cleaned.
  EXPECT_EQ(text_or_embedded_json(R"({"title":"only"})"), R"({"title":"only"})");  // no text: the cell itself
  EXPECT_EQ(text_or_embedded_json("Fish &amp; chips"), "Fish & chips");
  EXPECT_EQ(text_or_embedded_json(""), "");
}

TEST(ArrayElementTexts, LeavesOutBlankElementsAndKeepsTheRestAsTheyAre) {
  // Numbers and null give empty text and are dropped along with the blank strings.
  EXPECT_EQ(array_element_texts(*parse(R"([" x ","","  ",{"text":"y"},1,null])").as_array(), 0), (Texts{" x ", "y"}));
  EXPECT_TRUE(array_element_texts(*parse(R"(["", " "])").as_array(), 0).empty());
  EXPECT_TRUE(array_element_texts(*parse(R"([["deep"]])").as_array(), 2).empty());  // the inner array is at depth 3
}

TEST(CategoryValues, FieldsNamedCategoryInAnyForm) {
  const std::vector<std::pair<std::string, std::string>> fields{
      {"Category", "a"}, {"CATEGORY", "b"}, {"category:", "a"}, {"Cate gory", "c"}, {"categories", "x"}, {"sub category", "y"}};
  EXPECT_EQ(category_values(fields), (Texts{"a", "b", "a", "c"}));
  EXPECT_TRUE(category_values({{"mood", "good"}}).empty());
}

TEST(FirstTextColumn, FirstCandidateWithText) {
  const Texts row{"  ", "[\"a\",\"b\"]", "plain", "x"};
  // Column 0 is blank and skipped; column 1 holds a JSON array that is flattened to "a\nb".
  EXPECT_EQ(first_text_column(row, {0, 1, 2}), (std::pair<std::size_t, std::string>{1, "a\nb"}));
  // Column 9 lies past the row and counts as an empty cell, so the next candidate, column 2, wins.
  EXPECT_EQ(first_text_column(row, {9, 2}), (std::pair<std::size_t, std::string>{2, "plain"}));
  EXPECT_EQ(first_text_column(row, {0, 7}), std::nullopt);
  EXPECT_EQ(first_text_column(row, {}), std::nullopt);
}

TEST(MarkdownMemberTexts, DecodesOnlyMarkdownMembers) {
  const std::vector<std::pair<std::string, std::string>> members{
      {"notes/a.MD", "# A\n"}, {"notes/b.txt", "b"}, {"c.md", "\xef\xbb\xbfwith mark"}, {"d.md", "caf\xe9"}, {"e.markdown", "x"}};
  const auto texts = markdown_member_texts(members);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], (std::pair<std::string, std::string>{"notes/a.MD", "# A\n"}));
  EXPECT_EQ(texts[1].second, "with mark");
  EXPECT_EQ(texts[2].second, "café");  // windows-1252 when not UTF-8
}

}  // namespace
}  // namespace orvale::ingest
