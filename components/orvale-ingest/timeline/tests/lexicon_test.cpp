/*
 * Tests how lexicon lists compile into lookup indexes and how a whole lexicon contract builds into
 * its families, tables, token traits and scope settings. Entries are filed by their shape: by
 * first token id, by a key of the first two token ids, or by prefix text, with a flag for entries
 * that only match at a message start. The small test contract is edited in place to add shapes,
 * and the built-in contract is checked for its sizes. The last test races threads on the first
 * call of the shared built lexicon to show it is built only once.
 */
#include <gtest/gtest.h>

#include <thread>

#include "orvale-ingest/testing/small_lexicons.hpp"
#include "orvale-ingest/timeline/lexicon.hpp"
#include "orvale-ingest/timeline/lexicon_scope.hpp"
#include "orvale-ingest/timeline/lexicon_tokens.hpp"

namespace orvale::ingest {
namespace {

using J = nlohmann::ordered_json;

// Reports the parse error text on failure before dereferencing, so a broken contract shows why it
// failed.
Lexicons read(const J& contract) {
  auto lexicons = parse_lexicons(contract.dump());
  EXPECT_TRUE(lexicons) << lexicons.error().text();
  return *lexicons;
}

// The entries filed under a first token, or null when none are; the token goes through the
// vocabulary that the compile filled.
const std::vector<LexiconEntry>* by_first(const CompiledMeasure& m, const LexiconVocabulary& v, std::string_view first) {
  const auto it = m.by_first.find(v.id_of(first));
  return it == m.by_first.end() ? nullptr : &it->second;
}
// The same for entries filed under their first two tokens, whose ids token_pair_key combines into
// one key.
const std::vector<LexiconEntry>* by_pair(const CompiledMeasure& m, const LexiconVocabulary& v, std::string_view first,
                                         std::string_view second) {
  const auto it = m.by_pair.find(token_pair_key(v.id_of(first), v.id_of(second)));
  return it == m.by_pair.end() ? nullptr : &it->second;
}

// The shapes cover a prefix, a three-word phrase, a phrase ending in a prefix, a message-start
// phrase, a single word, a lone caret, a double space, a double star and a star inside a token.
TEST(CompileLexiconLists, EachEntryLandsInTheIndexItsShapeSelects) {
  J contract = test::small_lexicons();
  contract["lists"]["shapes"] = {{"entries", {"happi*", "i didn't mean", "love youu*", "^good morning", "sorry", "^",
                                              "so  happy", "a**", "x*y"}}};
  const Lexicons lexicons = read(contract);
  LexiconVocabulary vocabulary;
  const std::vector<std::string> names = {"shapes"};
  // The vocabulary starts empty, so the ids looked up below exist only because compiling added
  // them.
  const CompiledMeasure m = compile_lexicon_lists(lexicons, names, vocabulary);

  ASSERT_TRUE(m.by_prefix.contains("happi"));
  EXPECT_EQ(m.by_prefix.at("happi")[0].tokens[0].text, "happi");
  EXPECT_TRUE(m.by_prefix.at("happi")[0].tokens[0].prefix);
  ASSERT_TRUE(m.by_prefix.contains("a*"));  // only the last star marks a prefix
  // The longest prefix text is "happi", five characters, against the two of "a*".
  EXPECT_EQ(m.longest_prefix, 5u);

  ASSERT_NE(by_pair(m, vocabulary, "i", "didn't"), nullptr);
  EXPECT_EQ(by_pair(m, vocabulary, "i", "didn't")->at(0).tokens.size(), 3u);
  // Its second token is a prefix, so the entry is filed by its first token alone rather than by a
  // pair.
  const auto* love = by_first(m, vocabulary, "love");
  ASSERT_NE(love, nullptr);
  EXPECT_TRUE(love->at(0).tokens[1].prefix);
  EXPECT_EQ(love->at(0).tokens[1].text, "youu");
  const auto* morning = by_pair(m, vocabulary, "good", "morning");
  ASSERT_NE(morning, nullptr);
  EXPECT_TRUE(morning->at(0).message_start);
  ASSERT_NE(by_first(m, vocabulary, "sorry"), nullptr);
  EXPECT_FALSE(by_first(m, vocabulary, "sorry")->at(0).message_start);
  // "^" alone: a message-start entry of one empty plain pattern.
  const auto* caret = by_first(m, vocabulary, "");
  ASSERT_NE(caret, nullptr);
  EXPECT_TRUE(caret->at(0).message_start);
  EXPECT_EQ(caret->at(0).tokens.size(), 1u);
  // Two spaces keep an empty token between them, and the entry goes by its first two tokens.
  ASSERT_NE(by_pair(m, vocabulary, "so", ""), nullptr);
  EXPECT_EQ(by_pair(m, vocabulary, "so", "")->at(0).tokens.size(), 3u);
  ASSERT_NE(by_first(m, vocabulary, "x*y"), nullptr);  // a star inside a token is a character
  // The sorry entry comes from a list the small contract does not scope.
  EXPECT_FALSE(m.by_first.at(vocabulary.id_of("sorry"))[0].scoped);
}

// Each list adds its own entry for a shared word, in the order the list names are given, and each
// entry carries the scoped flag of its own list.
TEST(CompileLexiconLists, ScopedFlagAndRepeatsFollowTheLists) {
  const Lexicons lexicons = read(test::small_lexicons());
  LexiconVocabulary vocabulary;
  const std::vector<std::string> names = {"negemo", "anger", "adjectives"};
  const CompiledMeasure m = compile_lexicon_lists(lexicons, names, vocabulary);
  const auto* angry = by_first(m, vocabulary, "angry");
  ASSERT_NE(angry, nullptr);
  ASSERT_EQ(angry->size(), 2u);  // once from negemo, once from anger: nothing merged
  EXPECT_TRUE((*angry)[0].scoped && (*angry)[1].scoped);
  const auto* sad = by_first(m, vocabulary, "sad");
  ASSERT_EQ(sad->size(), 2u);
  EXPECT_TRUE((*sad)[0].scoped);  // negemo comes first
  EXPECT_FALSE((*sad)[1].scoped);
}

// A rate naming a list that does not exist does not stop the build; the counts after it are those
// of the small contract.
TEST(BuildLexicon, FamiliesTablesAndSets) {
  J contract = test::small_lexicons();
  contract["measures"]["rates"]["zz_not_in_the_order"] = J::array({"no_such_list"});
  const CompiledLexicon lexicon = build_lexicon(contract.dump());
  EXPECT_EQ(lexicon.rates.size(), 24u);
  EXPECT_EQ(lexicon.function_words.size(), 9u);
  EXPECT_EQ(lexicon.politeness.size(), 7u);
  EXPECT_EQ(lexicon.affection.size(), 3u);
  EXPECT_EQ(lexicon.rituals.size(), 2u);
  EXPECT_EQ(lexicon.threads.size(), 3u);
  EXPECT_EQ(lexicon.categories.names.size(), 17u);
  EXPECT_EQ(lexicon.categories.names.front(), "adjectives");
  // Category names come out sorted, and the scoped flags are a parallel vector read by the same
  // index.
  EXPECT_TRUE(std::is_sorted(lexicon.categories.names.begin(), lexicon.categories.names.end()));
  const auto anger = std::find(lexicon.categories.names.begin(), lexicon.categories.names.end(), "anger");
  EXPECT_TRUE(lexicon.categories.scoped[static_cast<std::size_t>(anger - lexicon.categories.names.begin())]);
  EXPECT_FALSE(lexicon.categories.scoped[0]);

  EXPECT_EQ(lexicon.function_word_entries, (std::unordered_set<std::string>{"i", "you", "we", "it", "this"}));
  EXPECT_TRUE(lexicon.play_emoji.contains(U'\U0001F602'));
  EXPECT_FALSE(lexicon.play_emoji.contains(U'\U0001F600'));
  EXPECT_EQ(lexicon.emoji.at(U'\u2764'), 3);
  EXPECT_EQ(lexicon.emoticons.at(":("), -2);
  EXPECT_TRUE(lexicon.boosters.contains("really"));
  EXPECT_TRUE(lexicon.tone_negators.contains("nope"));
  // Token traits are looked up by vocabulary id, so each word's valence, dampener or function-word
  // flag is found from its id.
  EXPECT_EQ(lexicon.traits_of(lexicon.vocabulary.id_of("bad")).valence, -2);
  EXPECT_TRUE(lexicon.traits_of(lexicon.vocabulary.id_of("kinda")).dampener);
  EXPECT_TRUE(lexicon.traits_of(lexicon.vocabulary.id_of("it")).function_word);

  const CompiledScope& scope = lexicon.scope;
  EXPECT_TRUE(scope.breaks.contains(U'\u2026'));
  EXPECT_TRUE(scope.breaks.contains(U'\n'));
  EXPECT_FALSE(scope.breaks.contains(U' '));
  EXPECT_TRUE(scope.question_marks.contains(U'\uFF1F'));
  EXPECT_EQ(scope.person_words.at("me"), PersonClass::first);
  EXPECT_EQ(scope.person_words.at("u"), PersonClass::second);
  EXPECT_EQ(scope.person_words.at("them"), PersonClass::third);
  EXPECT_EQ(scope.pseudo_negations[0], (std::vector<std::string>{"not", "only"}));
  EXPECT_EQ(scope.idioms.at("good").size(), 2u);
  EXPECT_EQ(scope.negation_window, 3u);
  EXPECT_TRUE(scope.quote_open.contains(U'"') && scope.quote_close.contains(U'"'));
  EXPECT_EQ(scope.line_prefix, ">");
}

// The sizes pin the built-in contract, so any edit to it that adds or drops categories or emoji
// shows up here.
TEST(BuildLexicon, BuiltInContractCompiles) {
  const CompiledLexicon& lexicon = compiled_lexicon();
  EXPECT_EQ(lexicon.categories.names.size(), 367u);
  EXPECT_EQ(lexicon.categories.names.front(), "absolutist");
  EXPECT_EQ(lexicon.categories.names.back(), "you");
  EXPECT_EQ(std::count(lexicon.categories.scoped.begin(), lexicon.categories.scoped.end(), true), 40);
  EXPECT_EQ(lexicon.emoji.size(), 146u);
  EXPECT_EQ(lexicon.traits_of(lexicon.vocabulary.id_of("good")).valence, 2);
  EXPECT_GE(lexicon.categories.index.longest_prefix, 5u);
}

// Eight threads call compiled_lexicon at once; all of them must see the same object, and the build
// counter must show exactly one build.
TEST(CompiledLexicon, ThreadsRacingTheFirstCallShareOneBuild) {
  std::vector<const CompiledLexicon*> seen(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = &compiled_lexicon(); });
  for (std::thread& t : threads) t.join();
  for (const CompiledLexicon* lexicon : seen) EXPECT_EQ(lexicon, seen[0]);
  EXPECT_EQ(compiled_lexicon_builds(), 1u);
}

}  // namespace
}  // namespace orvale::ingest
