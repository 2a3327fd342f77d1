/*
 * Tests the scope rules that mark tokens a writer does not voice, such as negated, other-person,
 * quoted and idiom tokens, and the longest-first counting of list matches against those marks.
 * Every helper tokenizes the text, maps tokens to vocabulary ids and asks for the scope layout, in
 * that order, because the layout and the counter both take the ids of the same tokens. The shared
 * compiled lexicon is built once from the small test contract.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/testing/small_lexicons.hpp"
#include "orvale-ingest/timeline/lexicon.hpp"
#include "orvale-ingest/timeline/lexicon_scope.hpp"
#include "orvale-ingest/timeline/lexicon_tokens.hpp"

namespace orvale::ingest {
namespace {

using J = nlohmann::ordered_json;

// A function-local static, so the small contract is compiled once and reused by every case in this
// file.
const CompiledLexicon& small() {
  static const CompiledLexicon lexicon = build_lexicon(test::small_lexicons().dump());
  return lexicon;
}

// The marked tokens, space-separated, in order.
std::string marked(std::string_view text) {
  // Tokens, ids and layout must come from the same text: the layout is indexed by token position.
  const LexiconTokens tokens = tokenize_words(text);
  const auto ids = small().vocabulary.ids_of(tokens.texts);
  const ScopeLayout layout = lexicon_scope_match(small().scope, text, tokens.texts, ids);
  // A layout is either empty or holds one entry per token; any other size would make is_marked
  // look at the wrong positions.
  EXPECT_TRUE(layout.empty() || layout.size() == tokens.texts.size()) << text;
  std::string out;
  for (std::size_t p = 0; p < tokens.texts.size(); ++p) {
    // The expected strings use the tokens as tokenized, so "I" comes back as "i" in the cases
    // below.
    if (!is_marked(layout, p)) continue;
    if (!out.empty()) out += ' ';
    out += tokens.texts[p];
  }
  return out;
}

// Each case gives a text and the tokens expected to be marked, joined by single spaces; an empty
// expectation means nothing is marked.
TEST(LexiconScopeMatch, RulesMarkWhatTheWriterDoesNotVoice) {
  struct Case {
    std::string_view text;
    std::string_view marked;
  };
  const Case cases[] = {
      // Negation within three tokens of the same clause.
      {"I am not happy", "happy"},
      {"I'm not only happy", ""},  // a pseudo-negation
      {"Am I not happy?", ""},     // a question clause
      {"Am I not happy?!", ""},
      {"not happy. ?", "happy"},   // the question mark stands in a later run
      {"not happy\uFF1F", ""},
      {"I am not, happy", ""},
      {"not that I was ever happy", "that i was"},
      {"no worries", "worries"},
      {"I can't sleep", "sleep"},  // a negator suffix
      {"can't wait to see", ""},
      {"not", ""},
      // Person: the nearest person word before, unless a first-person word is near.
      {"she was furious", "was furious"},
      {"you seem angry", "seem angry"},
      {"you scared me", "me"},
      {"I think you hate me", ""},
      {"you, furious", ""},
      {"he is a b c d e f angry", "is a b c d e"},
      // Quotations and quoted lines.
      {"He said \u201CI hate this\u201D", "i hate this"},
      {"He said \"I hate this\"", "i hate this"},
      {"\u201Ca \u201Cb\u201D c\u201D", "b"},
      {"\u201CI hate\nthis\u201D", ""},
      {"  > I hate this", "i hate this"},
      {"\t>I hate this\nI hate this", "i hate this"},
      {"I hate this >", ""},
      {"\"unclosed I hate", ""},
      // Idioms.
      {"good luck with it", "good luck"},
      {"heart attack", "heart attack"},
      {"I had a good morning", "good morning"},
      {"", ""},
      {"happy happy joy", ""},
  };
  // The text is streamed as the failure message so a mismatch names its case.
  for (const Case& c : cases) EXPECT_EQ(marked(c.text), c.marked) << c.text;
}

TEST(IsNegatorAt, NegatorsSuffixesAndPseudoNegations) {
  // The tokens are passed by value so each call can build its own list inline; the index says
  // which token is tested, not only the first.
  const auto negates = [](std::vector<std::string> tokens, std::size_t i) {
    const auto ids = small().vocabulary.ids_of(tokens);
    return is_negator_at(small().scope, tokens, ids, i);
  };
  EXPECT_TRUE(negates({"not", "happy"}, 0));
  EXPECT_FALSE(negates({"not", "only"}, 0));
  EXPECT_TRUE(negates({"not"}, 0));
  EXPECT_FALSE(negates({"no", "doubt"}, 0));
  EXPECT_TRUE(negates({"can't", "sleep"}, 0));
  EXPECT_FALSE(negates({"can't", "wait"}, 0));
  EXPECT_TRUE(negates({"n't"}, 0));  // a token equal to the suffix
  EXPECT_FALSE(negates({"happy"}, 0));
  // A negator counts at any position, here the second token.
  EXPECT_TRUE(negates({"i", "never"}, 1));
}

struct Counted {
  std::uint64_t count;
  std::vector<std::string> words;
};

// Compiles the named lists and counts their matches in the text, collecting the matched phrases;
// with_layout false passes an empty layout, which lets the scope rules be switched off for
// comparison.
Counted count(const std::vector<std::string>& lists, std::string_view text, bool with_layout = true) {
  // Parsed once and reused; the dereference relies on the small contract always parsing.
  static const Lexicons lexicons = *parse_lexicons(test::small_lexicons().dump());
  // A copy of the shared vocabulary, so whatever compiling adds to it stays out of the shared
  // compiled lexicon, and the token ids below come from the same copy the measure was compiled
  // against.
  LexiconVocabulary vocabulary = small().vocabulary;
  const CompiledMeasure measure = compile_lexicon_lists(lexicons, lists, vocabulary);
  const LexiconTokens tokens = tokenize_words(text);
  const auto ids = vocabulary.ids_of(tokens.texts);
  const ScopeLayout layout =
      with_layout ? lexicon_scope_match(small().scope, text, tokens.texts, ids) : ScopeLayout();
  Counted counted;
  // The words pointer receives the text of each counted match, which the tests compare against.
  counted.count = count_measure_matches(measure, tokens.texts, ids, layout, &counted.words);
  return counted;
}

// A longer entry wins over a shorter one at the same place, and the tokens of one match are not
// reused by another.
TEST(CountMeasureMatches, LongestFirstWithoutOverlap) {
  using W = std::vector<std::string>;
  EXPECT_EQ(count({"love_you"}, "I love you").words, W{"i love you"});
  EXPECT_EQ(count({"love_you"}, "love youuuu").words, W{"love youuuu"});
  EXPECT_EQ(count({"posemo"}, "happiest day").words, W{"happiest"});
  EXPECT_EQ(count({"posemo"}, "happy").words, W{"happy"});
  EXPECT_EQ(count({"posemo"}, "happi").words, W{"happi"});  // a prefix matches itself
  EXPECT_EQ(count({"greeting"}, "hi there").count, 1u);
  // Greeting entries only match at the start of a message, so "hi" after "oh" is not counted.
  EXPECT_EQ(count({"greeting"}, "oh hi").count, 0u);
  EXPECT_EQ(count({"greeting"}, "good morning all").words, W{"good morning"});
  EXPECT_EQ(count({"greeting"}, "well good morning").count, 0u);
  EXPECT_EQ(count({"laughter"}, "hahaha").count, 1u);
  EXPECT_EQ(count({"laughter"}, "lol lol").count, 2u);
  // Both lists hold angry, yet the one token yields a single count.
  EXPECT_EQ(count({"negemo", "anger"}, "angry").count, 1u);  // held twice, counted once
  EXPECT_EQ(count({"pronouns"}, "it").count, 1u);
  EXPECT_EQ(count({}, "anything").count, 0u);
}

// A match that falls on marked tokens is dropped from the count but still covers its tokens, so a
// shorter entry cannot start inside it.
TEST(CountMeasureMatches, SetAsideMatchesStillEndTheirStretch) {
  using W = std::vector<std::string>;
  // much, to and feel are marked: "feel bad" is set aside, and bad is not counted after it.
  EXPECT_EQ(count({"negemo"}, "not much to feel bad about").count, 0u);
  // Without the layout the same text counts "feel bad" as one match, showing the longest entry
  // wins before any scope rule applies.
  EXPECT_EQ(count({"negemo"}, "not much to feel bad about", false).words, W{"feel bad"});
  EXPECT_EQ(count({"negemo"}, "I am not sad").count, 0u);
  // A scoped and an unscoped list both hold sad: the tie rule keeps the match.
  EXPECT_EQ(count({"negemo", "adjectives"}, "I am not sad").count, 1u);
  EXPECT_EQ(count({"adjectives", "negemo"}, "I am not sad").count, 1u);
  EXPECT_EQ(count({"adjectives"}, "I am not sad").count, 1u);
  EXPECT_EQ(count({"posemo"}, "she was happy").count, 0u);
  EXPECT_EQ(count({"posemo"}, "she made me happy").count, 1u);
  // The match's own first token is never negated by itself.
  EXPECT_EQ(count({"negemo"}, "I am not sad", false).count, 1u);
}

}  // namespace
}  // namespace orvale::ingest
