/*
 * Checks how text is cut into lexicon tokens. tokenize_words yields lowercased token texts with
 * their start positions in code points. scan_lexicon_tokens reports each token's run start, its
 * start after any leading apostrophes, and the token as written. plain_tokens restates the rule as
 * a simple reference walk over decoded code points. A seeded random test requires both walks to
 * agree with it on mixed text that includes broken UTF-8. The same text is then passed to
 * lexicon_scope_match, whose layout must be empty or hold one entry per token.
 */
#include <gtest/gtest.h>

#include <random>

#include "orvale-ingest/testing/small_lexicons.hpp"
#include "orvale-ingest/text/utf8.hpp"
#include "orvale-ingest/timeline/lexicon.hpp"
#include "orvale-ingest/timeline/lexicon_scope.hpp"
#include "orvale-ingest/timeline/lexicon_tokens.hpp"

namespace orvale::ingest {
namespace {

using Texts = std::vector<std::string>;
using Starts = std::vector<std::size_t>;

TEST(TokenizeWords, RunsOfLettersDigitsAndApostrophes) {
  struct Case {
    std::string_view text;
    Texts texts;
    Starts starts;
  };
  // Starts count code points, not bytes, and mark the first character of the run even when leading
  // apostrophes are trimmed. In "Don’t STOP" the three-byte U+2019 is one position, so "stop"
  // starts at 6, and "'yes'" starts at 0. Anything outside ASCII letters, digits and the two
  // apostrophes ends a run, as the é in "café" does.
  const Case cases[] = {
      {"Don\u2019t STOP", {"don't", "stop"}, {0, 6}},
      {"'yes'", {"yes"}, {0}},
      {"''", {}, {}},
      {"'", {}, {}},
      {"'tis", {"tis"}, {0}},
      {"rock'n'roll", {"rock'n'roll"}, {0}},
      {"can't", {"can't"}, {0}},
      {"e-mail sam_b", {"e", "mail", "sam", "b"}, {0, 2, 7, 11}},
      {"24/7 or 3.50", {"24", "7", "or", "3", "50"}, {0, 3, 5, 8, 10}},
      {"caf\u00e9 na\u00efve", {"caf", "na", "ve"}, {0, 5, 8}},
      {"\uFF28\uFF45\uFF4C\uFF4C\uFF4F", {}, {}},
      {"\u65E5\u672C\u8A9E", {}, {}},
      {"hi\U0001F600there", {"hi", "there"}, {0, 3}},
      {" \t\n.,!? \U0001F600\u2026", {}, {}},
      {"", {}, {}},
      {"\u2018quoted\u2019", {"quoted"}, {1}},  // U+2018 is no apostrophe, U+2019 is
  };
  for (const Case& c : cases) {
    const LexiconTokens tokens = tokenize_words(c.text);
    EXPECT_EQ(tokens.texts, c.texts) << c.text;
    EXPECT_EQ(tokens.starts, c.starts) << c.text;
  }
}

TEST(ScanLexiconTokens, ScopeStartSkipsLeadingApostrophes) {
  std::vector<std::pair<std::size_t, std::size_t>> starts;
  std::vector<std::string> written;
  scan_lexicon_tokens(
      "''Tis \u2019Em'", [&](const ScannedToken& t) {
        starts.emplace_back(t.run_start, t.scope_start);
        written.emplace_back(t.written);
      },
      [](char32_t, std::size_t) {});
  // "''Tis" gives (0, 2): the two leading apostrophes move the scope start but not the run start.
  // The written form keeps its case and drops the edge apostrophes, unlike tokenize_words, which
  // lowercases.
  EXPECT_EQ(starts, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 2}, {6, 7}}));
  EXPECT_EQ(written, (std::vector<std::string>{"Tis", "Em"}));
}

// The rule written out plainly, byte by byte over decoded code points, as a second opinion.
struct PlainToken {
  std::string text;
  std::size_t start;
  std::size_t scope_start;
  bool operator==(const PlainToken&) const = default;
};
std::vector<PlainToken> plain_tokens(std::string_view text) {
  std::vector<PlainToken> out;
  std::string run;
  std::size_t run_start = 0;
  std::size_t i = 0;
  // Trims apostrophes from both ends of the run, and a run made only of apostrophes yields no
  // token. Every byte in run is ASCII, so a counts code points and run_start + a is the scope
  // start.
  const auto push = [&] {
    std::size_t a = 0;
    std::size_t b = run.size();
    while (a < b && run[a] == '\'') ++a;
    while (b > a && run[b - 1] == '\'') --b;
    if (a < b) {
      std::string t = run.substr(a, b - a);
      for (char& ch : t) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      out.push_back({t, run_start, run_start + a});
    }
    run.clear();
  };
  for (std::size_t pos = 0; pos < text.size(); ++i) {
    const auto cp = utf8::decode_at(text, pos);
    pos += cp.length;
    const char32_t c = cp.value;
    const bool apostrophe = c == U'\'' || c == U'\u2019';
    const bool ascii_alnum = c < 0x80 && std::isalnum(static_cast<int>(c));
    if (apostrophe || ascii_alnum) {
      if (run.empty()) run_start = i;
      // Storing U+2019 as a one-byte apostrophe keeps byte positions in run equal to code point
      // positions. It also gives the token text its ASCII spelling.
      run += apostrophe ? '\'' : static_cast<char>(c);
    } else {
      push();
    }
  }
  push();
  return out;
}

TEST(ScanLexiconTokens, TheThreeWalksAgreeOnRandomText) {
  const CompiledLexicon lexicon = build_lexicon(test::small_lexicons().dump());
  const std::vector<std::string_view> pieces = {
      "a", "Z", "q", "7", "'", "\u2019", "\u2018", " ", "\n", ".", "?", "!", ",", "\"", "\u201C", "\u201D", ">",
      "\u00e9", "\u00DF", "\u65E5", "\U0001F600", "\U0001F3FD", "\uFF1F", "\u2026", "not ", "you ", "she ",
      "happy", "don't", "\xC3", "\xE2\x80", "\x80", "\t"};
  // The fixed seed makes the 3000 texts the same on every run. The pieces mix words, punctuation,
  // multi-byte characters and stray UTF-8 bytes, and each text holds 0 to 39 pieces.
  std::mt19937 random(17);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 40);
    for (int k = 0; k < length; ++k) text += pieces[random() % pieces.size()];
    const LexiconTokens tokens = tokenize_words(text);
    const std::vector<PlainToken> plain = plain_tokens(text);
    // Stopping the round here keeps the index loop below from reading past the end of tokens.
    ASSERT_EQ(tokens.texts.size(), plain.size()) << text;
    std::vector<std::size_t> scope_starts;
    // The third callback receives a code point and a position; this test ignores it.
    scan_lexicon_tokens(text, [&](const ScannedToken& t) { scope_starts.push_back(t.scope_start); },
                        [](char32_t, std::size_t) {});
    for (std::size_t i = 0; i < plain.size(); ++i) {
      EXPECT_EQ(tokens.texts[i], plain[i].text) << text;
      EXPECT_EQ(tokens.starts[i], plain[i].start) << text;
      EXPECT_EQ(scope_starts[i], plain[i].scope_start) << text;
    }
    // The scope rules walk the text again and stop the program if they count other tokens.
    const auto ids = lexicon.vocabulary.ids_of(tokens.texts);
    const ScopeLayout layout = lexicon_scope_match(lexicon.scope, text, tokens.texts, ids);
    EXPECT_TRUE(layout.empty() || layout.size() == tokens.texts.size());
  }
}

}  // namespace
}  // namespace orvale::ingest
