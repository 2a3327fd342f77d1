#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvale-ingest/search/token_char.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {
namespace {

using Tokens = std::vector<std::string>;

// The tokens of a text that is already lower-cased, as the tokenizer's Unicode path feeds it.
Tokens tokens_of(std::string_view text) {
  Tokens tokens;
  std::string pending;
  const auto emit = [&tokens](std::string token) { tokens.push_back(std::move(token)); };
  for (std::size_t at = 0; at < text.size();) {
    const utf8::CodePoint cp = utf8::decode_at(text, at);
    search_token_char(cp.value, pending, emit);
    at += cp.length;
  }
  if (!pending.empty()) tokens.push_back(pending);
  return tokens;
}

TEST(SearchTokenChar, Tokens) {
  const struct {
    std::string_view text;
    Tokens tokens;
  } cases[] = {
      {"don\u2019t stop", {"dont", "stop"}},
      {"rock'n'roll o\u02BCclock \u2018quoted\u2019", {"rocknroll", "oclock", "quoted"}},
      {"\u65E5\u672C", {"\u65E5", "\u672C"}},
      {"tokyo\u6771\u4EAC", {"tokyo", "\u6771", "\u4EAC"}},
      {"\u30AB\u30BF-", {"\u30AB", "\u30BF"}},
      {"\u3072\u3089", {"\u3072", "\u3089"}},
      {"abc123def 42", {"abc123def", "42"}},
      {"\u00BD\u2167x", {"\u00BD\u2167x"}},  // No and Nl count as digits
      {"hi\U0001F600there", {"hi", "there"}},
      {"\u043F\u0440\u0438\u0432\u0435\u0442, \u03BA\u03CC\u03C3\u03BC\u03B5", {"\u043F\u0440\u0438\u0432\u0435\u0442", "\u03BA\u03CC\u03C3\u03BC\u03B5"}},
      {"\U00020000\U0002FA1D\U00030000\U00030001", {"\U00020000", "\U0002FA1D", "\U00030000\U00030001"}},  // plane 3 joins
      {"a\U0002FFFFb", {"a", "b"}},  // unassigned, so no letter
      {"\uF900\uFAD9\u3400\u4DBF\u9FFF", {"\uF900", "\uFAD9", "\u3400", "\u4DBF", "\u9FFF"}},
      {"a.b-c_d", {"a", "b", "c", "d"}},
      {"''", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(tokens_of(c.text), c.tokens) << c.text;
}

TEST(SearchTokenChar, Roles) {
  EXPECT_EQ(search_char_role(U'\''), SearchCharRole::dropped);
  EXPECT_EQ(search_char_role(U'\u30FC'), SearchCharRole::alone);   // the prolonged-sound mark is in the kana range
  EXPECT_EQ(search_char_role(U'\u3000'), SearchCharRole::ends);    // ideographic space
  EXPECT_EQ(search_char_role(U'\u30FB'), SearchCharRole::ends);    // katakana middle dot: punctuation
  EXPECT_EQ(search_char_role(U'\uAC00'), SearchCharRole::joins);   // Hangul joins like other letters
  EXPECT_EQ(search_char_role(U'\u0660'), SearchCharRole::joins);   // Arabic-Indic digit zero
  EXPECT_EQ(search_char_role(U'\U0001F600'), SearchCharRole::ends);
}

TEST(SearchTokenChar, PendingIsEmptyAfterEachEmit) {
  std::string pending = "ab";
  std::vector<std::string> seen;
  search_token_char(U'\u4E00', pending, [&](std::string token) { seen.push_back(std::move(token)); });
  EXPECT_EQ(seen, (Tokens{"ab", "\u4E00"}));
  EXPECT_TRUE(pending.empty());
}

}  // namespace
}  // namespace orvale::ingest
