/*
 * Pins down decode_html_entities and html_to_plain_text with tables of inputs and exact outputs. A
 * final case checks the exact result on a long run of elements that never close.
 */
#include <gtest/gtest.h>

#include <string>

#include "orvale-ingest/text/html.hpp"

namespace orvale::ingest {
namespace {

// A reference needs a semicolon, and the first one ends it. Named references are case-sensitive
// and limited to the five shown plus nbsp. A numeric reference must give a Unicode scalar value,
// so surrogates and values above U+10FFFF stay as text while NUL decodes. The text between "&" and
// ";" may be at most ten bytes: "#x00000041" has ten and decodes, one more zero leaves it as text.
// Output is not rescanned, so "&amp;lt;" yields "&lt;".
TEST(DecodeHtmlEntities, Table) {
  const struct {
    const char* name;
    std::string text;
    std::string decoded;
  } cases[] = {
      {"named", "&lt;b&gt; &amp; &quot;x&quot; &apos;y&apos;", "<b> & \"x\" 'y'"},
      {"nbsp", "a&nbsp;b", "a\u00A0b"},
      {"one pass only", "&amp;lt;", "&lt;"},
      {"decimal apostrophe", "&#39;", "'"},
      {"hexadecimal apostrophe", "&#x27;&#X27;", "''"},
      {"astral", "&#x1F600;", "\U0001F600"},
      {"surrogate stays", "&#xD800;", "&#xD800;"},
      {"beyond U+10FFFF stays", "&#1114112;", "&#1114112;"},
      {"largest scalar", "&#x10FFFF;", "\U0010FFFF"},
      {"NUL is accepted", "&#0;", std::string("\0", 1)},
      {"plus sign", "&#+65;&#x+41;", "AA"},
      {"minus sign stays", "&#-65;", "&#-65;"},
      {"no digits stays", "&#;&#x;&#+;", "&#;&#x;&#+;"},
      {"unknown names stay", "&copy;&AMP;&Lt;", "&copy;&AMP;&Lt;"},
      {"AT&T; stays", "AT&T;", "AT&T;"},
      {"no semicolon", "fish & chips &lt", "fish & chips &lt"},
      {"first semicolon decides", "&amp&lt;", "&amp<"},
      {"ten-byte name", "&#x00000041;", "A"},
      {"eleven-byte name is too long", "&#x000000041;", "&#x000000041;"},
      {"decimal with leading zeros", "&#0000065;", "A"},
      {"hex digits in upper case", "&#xE9;&#XeA;", "\u00E9\u00EA"},
      {"bad hex digit", "&#x4G;", "&#x4G;"},
      {"ampersand at the end", "a&", "a&"},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_html_entities(c.text), c.decoded) << c.name;
}

// The passes run in order: head, style and script elements with their content first, then plain br
// tags and closing block tags become two line feeds, then any other tag goes, and references are
// decoded last. For example, "<b<script></script>r>x" loses the script element, and the "<br>"
// that is left becomes "\n\n". Names match under Unicode case folding, so long s and the Kelvin
// sign count. A letter after a name is no boundary, but a combining mark is.
TEST(HtmlToPlainText, Table) {
  const struct {
    const char* name;
    std::string html;
    std::string text;
  } cases[] = {
      {"head with title and style, two paragraphs",
       "<html><head><title>T</title><style>p { color: red }</style></head><body><p>One</p><p>Two</p></body></html>",
       "One\n\nTwo\n\n"},
      {"header is not head", "<header>Top</header>x", "Topx"},
      {"head followed by a non-letter", "<head/>a</head>b", "b"},
      {"line-break tags", "a<br>b<BR/>c<br />d<br\n/>e", "a\n\nb\n\nc\n\nd\n\ne"},
      {"br with attributes is an ordinary tag", "a<br class=\"x\">b", "ab"},
      {"closing block tags", "<div>a</div ><li>b</LI><h3>c</h3><h7>d</h7><pre>e</pre>",
       "a\n\nb\n\nc\n\nde"},
      {"the other block tags", "1</tr>2</blockquote>3</section>4</article>5", "1\n\n2\n\n3\n\n4\n\n5"},
      {"stray less-than sign stays", "a < b", "a < b"},
      {"a tag across lines goes", "a <span\nclass=x> b", "a  b"},
      {"script without its closing tag loses only its tags", "<script>var x = 1;", "var x = 1;"},
      {"closing tags with white space", "<script>x</script\n >y<STYLE type=a>z</Style>!", "y!"},
      {"each element ends at its first closing tag", "<style>a</style>b</style>c", "bc"},
      {"an unclosed head leaves later elements to the other kinds", "<head><style>s</style>text", "text"},
      {"long s folds to s", "<\u017Fcript>x</script>y", "y"},
      {"Kelvin sign folds to k", "a</bloc\u212Aquote>b", "a\n\nb"},
      {"U+180E and U+3000 are spaces to the patterns", "a<br\u180E>b</p\u3000>", "a\n\nb\n\n"},
      {"a letter after the name is no boundary", "<head\u00E9>x</head>y", "xy"},
      {"a mark after the name is a boundary", "<head\u0301>x</head>y", "y"},
      {"the passes run one after the other", "<b<script></script>r>x", "\n\nx"},
      {"references decoded last", "<p>Fish &amp; chips &lt;3</p>", "Fish & chips <3\n\n"},
      {"escaped markup stays text", "&lt;p&gt;", "<p>"},
      {"layout white space survives", "  <p>\n  a  </p>", "  \n  a  \n\n"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(html_to_plain_text(c.html), c.text) << c.name;
}

// Each repetition opens head, style and script with no closing tag. No hidden element ever ends,
// so only the three tags go and each "x" stays, leaving exactly 20,000 of them.
TEST(HtmlToPlainText, UnclosedElementsStayLinear) {
  // Thousands of openings with no closing tag: a backtracking engine would rescan the rest of the
  // text for each one. The result is still exact: only the tags go.
  std::string html;
  for (int i = 0; i < 20'000; ++i) html += "<head><style><script>x";
  std::string expected(20'000, 'x');
  EXPECT_EQ(html_to_plain_text(html), expected);
}

}  // namespace
}  // namespace orvale::ingest
