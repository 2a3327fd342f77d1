// The HTML reduction is written as scanners; here it is run against the three patterns it stands
// for, under PCRE2 with Unicode classes, on many small random texts made of the characters that
// matter to them (tag letters in both cases, characters that fold to ASCII letters, spaces of
// several kinds, word characters that end a name, brackets and slashes).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "orvale-ingest/text/html.hpp"
#include "orvale-ingest/text/pattern.hpp"

namespace orvale::ingest {
namespace {

std::string replace_all(const Pattern& pattern, const std::string& subject, std::string_view replacement) {
  std::string out;
  std::size_t copied = 0;
  std::size_t start = 0;
  while (true) {
    const auto found = pattern.find(subject, start);
    EXPECT_TRUE(found.has_value());
    if (!found || !*found) break;
    out.append(subject, copied, (*found)->begin() - copied);
    out += replacement;
    copied = start = (*found)->end();
  }
  out.append(subject, copied);
  return out;
}

std::string reference_reduction(const std::string& html) {
  static const Pattern hidden(R"((?is)<head\b.*?</head\s*>|<style\b.*?</style\s*>|<script\b.*?</script\s*>)", "p1");
  static const Pattern breaks(R"((?i)<br\s*/?>|</(p|div|h[1-6]|li|tr|blockquote|section|article)\s*>)", "p2");
  static const Pattern tags(R"((?s)<[^>]*>)", "p3");
  return decode_html_entities(replace_all(tags, replace_all(breaks, replace_all(hidden, html, ""), "\n\n"), ""));
}

TEST(HtmlToPlainText, AgreesWithThePatternsItStandsFor) {
  const char* const pieces[] = {
      "<", ">", "/", "</", " ", "\n", "\t", "\u3000", "\u180E", "\u00A0", "x", "_", "1", "\u00E9", "\u0301",
      "head", "HEAD", "Head", "style", "STYLE", "\u017Ftyle", "script", "\u017Fcript", "br", "BR", "b", "r",
      "p", "P", "pre", "div", "h", "h3", "h7", "li", "tr", "blockquote", "bloc\u212Aquote", "section",
      "\u017Fection", "article", "header", "&amp;", "&lt;",
  };
  std::mt19937 rng(20240601);
  for (int n = 0; n < 20'000; ++n) {
    std::string html;
    const int length = 1 + static_cast<int>(rng() % 24);
    for (int i = 0; i < length; ++i) html += pieces[rng() % std::size(pieces)];
    ASSERT_EQ(html_to_plain_text(html), reference_reduction(html)) << html;
  }
}

}  // namespace
}  // namespace orvale::ingest
