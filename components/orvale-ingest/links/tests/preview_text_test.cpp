/*
 * Pins the exact preview texts made from HTML and oEmbed answers, entity decoding, shortening and
 * link-title cleaning, each as a table of named cases whose name is printed on failure.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "orvale-ingest/links/preview_text.hpp"

namespace orvale::ingest::links {
namespace {

// A named input with its expected output; nullopt means no preview.
struct Case {
  const char* name;
  std::string input;
  std::optional<std::string> expected;
};

TEST(PreviewFromHtml, TitleAndDescription) {
  // 141 bytes of one letter with no space: the description is cut at exactly 140 and gets "…",
  // while the 140-byte slice is kept whole.
  const std::string long_word(141, 'd');
  const Case cases[] = {
      {"og title and og description",
       "<head><meta property=\"og:title\" content=\"A &amp; B\"><META Property=\"OG:Description\" content=\"Two\n  lines\"></head>",
       "\"A & B\", about: Two lines"},
      {"title element, entities and white space", "<TITLE lang=en>  Hello\n\t World &#233; </title>", "\"Hello World \u00e9\""},
      {"name description when og description is absent",
       "<title>T</title><meta name=\"description\" content=\"plain\">", "\"T\", about: plain"},
      {"empty og description does not fall back",
       "<title>T</title><meta property=\"og:description\" content=\"\"><meta name=\"description\" content=\"x\">", "\"T\""},
      {"empty og title beats a filled title element",
       "<meta property=\"og:title\" content=\"  \"><title>Filled</title>", std::nullopt},
      {"no title at all", "<html><body>hi</body></html>", std::nullopt},
      {"title element not closed", "<title>open", std::nullopt},
      {"description of 141 characters", "<title>T</title><meta name=\"description\" content=\"" + long_word + "\">",
       "\"T\", about: " + long_word.substr(0, 140) + "\u2026"},
      {"description of 140 characters", "<title>T</title><meta name=\"description\" content=\"" + long_word.substr(1) + "\">",
       "\"T\", about: " + long_word.substr(1)},
      {"meta of another name passed over",
       "<meta name=\"viewport\" content=\"w\"><meta name=\"og:title\" content=\"By name\">", "\"By name\""},
  };
  for (const Case& c : cases) EXPECT_EQ(preview_from_html(c.input), c.expected) << c.name;
}

// Only double-quoted attributes count, and the first tag naming og:title decides even when it has
// no content and a later one has.
TEST(MetaContent, DoubleQuotedValuesOnly) {
  const Case cases[] = {
      {"value kept in its case", "<meta property=\"og:title\" content=\"Mixed CASE\">", "Mixed CASE"},
      {"single quotes give no value", "<meta property=\"og:title\" content='Quoted'>", std::nullopt},
      {"single-quoted name is not recognised", "<meta property='og:title' content=\"x\">", std::nullopt},
      {"first matching tag decides", "<meta property=\"og:title\"><meta property=\"og:title\" content=\"later\">",
       std::nullopt},
      {"no closing quote", "<meta property=\"og:title\" content=\"open>", std::nullopt},
      {"tag without >", "<meta property=\"og:title\" content=\"x\"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(meta_content(c.input, "og:title"), c.expected) << c.name;
}

// The byte-limit cases: "&#00000065;" has its ";" 10 bytes after the "&" and decodes,
// "&#0000000065;" has it 12 bytes after and stays, as do surrogates, values past 0x10FFFF and
// empty or bad digits.
TEST(DecodePreviewEntities, DecodesOnce) {
  const std::pair<const char*, const char*> cases[] = {
      {"&amp;lt;", "&lt;"},
      {"&lt;&gt;&quot;&apos;&nbsp;", "<>\"' "},
      {"&#233;&#xE9;&#XE9;", "\u00e9\u00e9\u00e9"},
      {"&#x1F600;", "\U0001F600"},
      {"&unknown; &AMP;", "&unknown; &AMP;"},
      {"&#xD800; &#x110000; &#; &#x; &#12a;", "&#xD800; &#x110000; &#; &#x; &#12a;"},
      {"&abcdefghi;", "&abcdefghi;"},  // nine bytes of name: looked up, unknown
      {"&#0000000065;", "&#0000000065;"},  // the ";" lies 12 bytes after the "&"
      {"&#00000065;", "A"},  // the ";" 10 bytes after it
      {"a & b; c", "a & b; c"},
      {"&&amp;", "&&"},
      {"tail &", "tail &"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(decode_preview_entities(input), expected) << input;
}

// Title and author are trimmed; only a non-blank string title gives a preview, and an unusable
// author is simply dropped.
TEST(PreviewFromOEmbed, TitleAndAuthor) {
  const Case cases[] = {
      {"title and author", R"({"title":" Song ","author_name":" Band ","type":"video"})", "\"Song\" by Band"},
      {"author a number", R"({"title":"Song","author_name":7})", "\"Song\""},
      {"author empty", R"({"title":"Song","author_name":"  "})", "\"Song\""},
      {"title missing", R"({"author_name":"Band"})", std::nullopt},
      {"title blank", R"({"title":" \n "})", std::nullopt},
      {"title not a string", R"({"title":["Song"]})", std::nullopt},
      {"not an object", R"(["Song"])", std::nullopt},
      {"not JSON", "<html>", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(preview_from_oembed(c.input), c.expected) << c.name;
}

// The limit counts characters, not bytes, as the "ééé" case shows, and the "…" follows the kept
// part: " abc" with 2 keeps " a", whose last space is its first byte, leaving only "…".
TEST(ShortenText, AtTheLastSpaceWithinTheLimit) {
  struct Shorten {
    const char* text;
    std::size_t max;
    const char* expected;
  };
  const Shorten cases[] = {
      {"hello world", 11, "hello world"},
      {"hello world", 8, "hello\u2026"},
      {"hello world", 5, "hello\u2026"},
      {"helloworld", 5, "hello\u2026"},
      {"\u00e9\u00e9\u00e9", 2, "\u00e9\u00e9\u2026"},
      {"ab cd", 3, "ab\u2026"},
      {" abc", 2, "\u2026"},
      {"", 0, ""},
  };
  for (const Shorten& c : cases) EXPECT_EQ(shorten_text(c.text, c.max), c.expected) << c.text << " " << c.max;
}

// Runs of white space collapse before redaction, the e-mail address comes out as "(email)", and a
// 250-letter title with no space is cut to 220 plus "…".
TEST(CleanLinkTitle, RedactedBracketsRoundShortened) {
  EXPECT_EQ(clean_link_title("\"Mail  ann@x.org\n now\"", "US"), "\"Mail (email) now\"");
  EXPECT_EQ(clean_link_title("\"[Draft] plan\"", "US"), "\"(Draft) plan\"");
  EXPECT_EQ(clean_link_title(" \n\t ", "US"), std::nullopt);
  const std::string long_title(250, 'x');
  EXPECT_EQ(clean_link_title(long_title, "US"), long_title.substr(0, 220) + "\u2026");
  const std::string exact(220, 'x');
  EXPECT_EQ(clean_link_title(exact, "US"), exact);
}

TEST(CleanLinkTitle, RedactsForTheUsersRegion) {
  // Seven digits without a separator: a phone number in GB (7 is a GB length), not in the US.
  EXPECT_EQ(clean_link_title("Call 7946095 now", "GB"), "Call (phone) now");
  // The same seven digits are left alone for a US user.
  EXPECT_EQ(clean_link_title("Call 7946095 now", "US"), "Call 7946095 now");
}

}  // namespace
}  // namespace orvale::ingest::links
