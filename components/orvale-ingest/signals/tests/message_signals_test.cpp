/*
 * Checks message signals against fixed examples, against the built-in lexicon, against the rule
 * that totals are the sum of the sentences, and against a list-by-list reference tagger run on
 * random texts.
 */
#include <gtest/gtest.h>

#include <random>

#include "orvale-ingest/signals/message_signals.hpp"
#include "orvale-ingest/testing/small_lexicons.hpp"
#include "orvale-ingest/timeline/lexicon_scope.hpp"
#include "orvale-ingest/timeline/lexicon_tokens.hpp"

namespace orvale::ingest {
namespace {

const CompiledLexicon& small() {
  // Built once and shared by every test that calls `small()`.
  static const CompiledLexicon lexicon = build_lexicon(test::small_lexicons().dump());
  return lexicon;
}

TEST(MessageSignals, SentencesCarryTheirCategories) {
  // "Pizza?" spans code points 0 to 6; after the space, "Pizza!" spans 7 to 13.
  const MessageSignals signals = message_signals(small(), "Pizza? Pizza!");
  EXPECT_EQ(message_signals_json(signals),
            R"({"sentences":[{"categories":{"ingestion":1},"end":6,"start":0},)"
            R"({"categories":{"ingestion":1},"end":13,"start":7}],"totals":{"ingestion":2}})");
}

TEST(MessageSignals, BuiltInListsCountTheStatedExamples) {
  // The one-argument overload uses `compiled_lexicon()`, not the small test lexicon.
  const MessageSignals pizza = message_signals("Pizza? Pizza!");
  ASSERT_EQ(pizza.sentences.size(), 2u);
  for (const SignalSentence& sentence : pizza.sentences) EXPECT_EQ(sentence.categories.at("ingestion"), 1u);
  EXPECT_EQ(pizza.totals.at("ingestion"), 2u);
  EXPECT_EQ(message_signals("hahaha").totals.at("laughter"), 1u);
  EXPECT_EQ(message_signals("hahaha lol").totals.at("laughter"), 2u);
}

TEST(MessageSignals, CategoryCountsFollowTheListRules) {
  struct Case {
    std::string_view text;
    CategoryCounts totals;
  };
  // Each case states the full totals map, so a category counted by mistake fails as surely as one
  // that is missed.
  const Case cases[] = {
      {"ok", {{"assent", 1}, {"thread_closing", 1}}},
      {"I said ok", {{"assent", 1}, {"i", 1}, {"pronouns", 1}}},
      {"hahaha", {{"laughter", 1}, {"play", 1}}},
      {"lol lol", {{"laughter", 2}, {"play", 2}}},
      {"I am not happy.", {{"adjectives", 1}, {"i", 1}, {"pronouns", 1}}},
      {"I am happy.", {{"adjectives", 1}, {"i", 1}, {"posemo", 1}, {"pronouns", 1}}},
      {"angry", {{"anger", 1}, {"negemo", 1}}},
      {"it is fine", {{"pronouns", 1}}},  // the longest entry of a list, once
      {"Hi. Hi", {{"greeting", 1}}},      // "^" entries match at the message's first token only
      {"", {}},
      {"   ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(message_signals(small(), c.text).totals, c.totals) << c.text;
}

TEST(MessageSignals, TotalsAreTheSumOfTheSentences) {
  const MessageSignals signals = message_signals(small(), "I love pizza. \n She is angry! I am angry, eating pizza");
  ASSERT_EQ(signals.sentences.size(), 3u);
  CategoryCounts sum;
  for (const SignalSentence& s : signals.sentences) {
    for (const auto& [name, count] : s.categories) sum[name] += count;
  }
  EXPECT_EQ(sum, signals.totals);
  EXPECT_EQ(signals.sentences[1].categories, (CategoryCounts{}));  // she is angry: said of another
  EXPECT_EQ(signals.totals.at("ingestion"), 3u);
}

// Each category tagged on its own, as the lists are written, without any index.
CategoryCounts plain_totals(const Lexicons& lexicons, std::string_view text) {
  // A reference tagger: for each list it scans left to right and takes the longest entry matching
  // at each position, then skips past it, so matches in one list never overlap.
  const LexiconTokens tokens = tokenize_words(text);
  const auto ids = small().vocabulary.ids_of(tokens.texts);
  const ScopeLayout layout = lexicon_scope_match(small().scope, text, tokens.texts, ids);
  const std::size_t n = tokens.texts.size();
  CategoryCounts totals;
  for (const auto& [name, list] : lexicons.lists) {
    const bool scoped = std::find(lexicons.scope.lists.begin(), lexicons.scope.lists.end(), name) != lexicons.scope.lists.end();
    for (std::size_t p = 0; p < n;) {
      std::size_t best = 0;
      for (std::string_view entry : list.entries) {
        const bool start = entry.starts_with('^');
        if (start) entry.remove_prefix(1);
        // A "^" entry is tried only at token 0.
        if (start && p != 0) continue;
        std::vector<std::string_view> parts;
        for (std::size_t from = 0;;) {
          const std::size_t space = entry.find(' ', from);
          // An entry with spaces is a sequence of tokens; `npos` makes the last `substr` run to
          // the end of the entry.
          parts.push_back(entry.substr(from, space - from));
          if (space == std::string_view::npos) break;
          from = space + 1;
        }
        // An entry longer than the tokens that remain cannot match here.
        if (p + parts.size() > n) continue;
        bool ok = true;
        for (std::size_t i = 0; ok && i < parts.size(); ++i) {
          const std::string_view token = tokens.texts[p + i];
          // A part ending in '*' (and not starting with one) matches any token with that prefix;
          // every other part must match the token exactly.
          ok = parts[i].ends_with('*') ? !parts[i].starts_with('*') && token.starts_with(parts[i].substr(0, parts[i].size() - 1))
                                       : token == parts[i];
        }
        if (ok) best = std::max(best, parts.size());
      }
      if (best == 0) {
        ++p;
        continue;
      }
      // A match of a list named in the scope lists is dropped when its first token is marked in
      // the layout.
      if (!(scoped && is_marked(layout, p))) ++totals[name];
      p += best;
    }
  }
  return totals;
}

TEST(MessageSignals, SharedIndexAgreesWithListByListTagging) {
  const Lexicons lexicons = parse_lexicons(test::small_lexicons().dump()).value();
  const std::vector<std::string_view> words = {
      "i", "I", "me", "happy", "happiest", "sad", "angry", "feel", "bad", "hurting", "hate", "good", "morning", "hi",
      "what's", "up", "love", "you", "youuu", "lol", "haha", "hahaha", "ok", "it", "is", "this", "not", "she", "pizza",
      "eating", ",", ".", "?", "!", "\n", "\"", "> "};
  // A fixed seed makes every run test the same 2000 texts, each of 0 to 13 words, every word
  // followed by a space.
  std::mt19937 random(11);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 14);
    for (int k = 0; k < length; ++k) (text += words[random() % words.size()]) += ' ';
    // The failing text is printed so the case can be replayed by hand.
    ASSERT_EQ(message_signals(small(), text).totals, plain_totals(lexicons, text)) << text;
  }
}

}  // namespace
}  // namespace orvale::ingest
