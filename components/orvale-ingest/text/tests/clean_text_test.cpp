/*
 * Table test of clean_text_value: repair of UTF-8 read as Latin-1, markup turned into blank lines,
 * and reference decoding, with each row named for the rule it pins.
 */
#include <gtest/gtest.h>

#include <string>

#include "orvale-ingest/text/clean_text.hpp"

namespace orvale::ingest {
namespace {

TEST(CleanTextValue, Table) {
  const struct {
    const char* name;
    std::string text;
    std::string cleaned;
  } cases[] = {
      {"UTF-8 read as Latin-1", "M\u00C3\u00BCller", "M\u00FCller"},
      {"correct Latin-1 text stays", "M\u00FCller", "M\u00FCller"},
      {"a character above U+00FF rules the repair out", "\u00C3\u00BC \u20AC", "\u00C3\u00BC \u20AC"},
      {"ASCII only", "plain", "plain"},
      {"markup, any case", "Line one<BR>Line two", "Line one\n\nLine two"},
      {"closing paragraph", "<p>a</p>", "a\n\n"},
      {"references", "Fish &amp; chips", "Fish & chips"},
      {"numeric reference marker", "it&#39;s", "it's"},
      {"case-sensitive reference test", "a &AMP; b", "a &AMP; b"},
      {"only &gt; is no marker", "a &gt; b", "a &gt; b"},
      {"repair then markup", "M\u00C3\u00BCller<br>", "M\u00FCller\n\n"},
      {"markup wins over references", "a&amp;b<br/>", "a&b\n\n"},
      {"tags without a marker stay", "<b>bold</b>", "<b>bold</b>"},
      {"empty", "", ""},
  };
  // The row's name goes into the failure message, so a failing row says which rule broke; for
  // example "<p>a</p>" must give "a" and two line feeds.
  for (const auto& c : cases) EXPECT_EQ(clean_text_value(c.text), c.cleaned) << c.name;
}

}  // namespace
}  // namespace orvale::ingest
