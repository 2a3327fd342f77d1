#pragma once
// The compiled lexicon: the contract's lists, measure families, tone tables and scope rules in the
// form every message is measured with. Built once per process on first use, read-only afterwards.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "orvale-ingest/timeline/code_point_set.hpp"
#include "orvale-ingest/timeline/lexicon_matcher.hpp"
#include "orvale-ingest/timeline/lexicon_vocabulary.hpp"
#include "orvale-ingest/timeline/lexicons_contract.hpp"

namespace orvale::ingest {

struct LexiconEntry {
  std::vector<TokenPattern> tokens;  // at least one
  bool message_start = false;        // written with a leading "^"
  bool scoped = false;               // its list is one of the scope rules' lists (measures only)
  std::uint32_t category = 0;        // its list's position among the category names (categories only)
};

// The entries of one or more lists, each in exactly one of three indexes.
struct CompiledMeasure {
  // One-token entries, and entries whose second token is a prefix pattern; by first token id.
  std::unordered_map<TokenId, std::vector<LexiconEntry>> by_first;
  // Entries whose first two tokens are plain; by `token_pair_key` of their ids.
  std::unordered_map<std::uint64_t, std::vector<LexiconEntry>> by_pair;
  // Entries whose first token is a prefix pattern; by that pattern's text.
  std::unordered_map<std::string, std::vector<LexiconEntry>> by_prefix;
  std::uint64_t longest_prefix = 0;
};

constexpr std::uint64_t token_pair_key(TokenId first, TokenId second) noexcept {
  return (static_cast<std::uint64_t>(first) << 32) | second;
}

// Every list of the contract as a sentence category, named in byte order.
struct CategoryTable {
  std::vector<std::string> names;
  std::vector<bool> scoped;
  CompiledMeasure index;
};

enum class PersonClass : std::uint8_t { none = 0, first = 1, second = 2, third = 3 };

struct CompiledScope {
  CodePointSet breaks;
  CodePointSet question_marks;
  std::unordered_set<std::string> negators;
  std::vector<std::string> negator_suffixes;
  std::vector<std::vector<std::string>> pseudo_negations;
  std::uint64_t negation_window = 0;
  std::unordered_map<std::string, PersonClass> person_words;
  std::uint64_t person_window = 0;
  std::uint64_t person_after_window = 0;
  CodePointSet quote_open;
  CodePointSet quote_close;
  std::string line_prefix;
  std::unordered_map<std::string, std::vector<std::vector<std::string>>> idioms;

  // The same words by token id, so a message's tokens are looked up once.
  struct Role {
    bool negator = false;
    bool idiom_start = false;
    PersonClass person = PersonClass::none;
  };
  std::vector<Role> roles;
  Role role_of(TokenId id) const noexcept { return id < roles.size() ? roles[id] : Role{}; }
};

// What the tone reads of one token, by token id.
struct ToneTraits {
  std::int64_t valence = 0;
  bool booster = false;
  bool dampener = false;
  bool negator = false;
  bool function_word = false;
};

// Positions of the measure families in the matcher's measure numbering.
inline constexpr std::array<std::string_view, 24> kRateMeasures = {
    "i", "we", "you", "negative_emotion", "positive_emotion", "anger", "anxiety", "sadness",
    "certainty", "tentative", "absolutist", "swearing", "apology_repair", "shehe", "they", "insight",
    "causation", "discrepancy", "differentiation", "motion", "focus_past", "focus_present",
    "focus_future", "netspeak"};
inline constexpr std::array<std::string_view, 9> kFunctionWordMeasures = {
    "personal_pronouns", "impersonal_pronouns", "articles", "prepositions", "auxiliary_verbs",
    "adverbs", "conjunctions", "negations", "quantifiers"};
inline constexpr std::array<std::string_view, 7> kPolitenessMeasures = {
    "gratitude", "deference", "greeting", "please", "indirect", "counterfactual_modal", "indicative_modal"};
inline constexpr std::array<std::string_view, 3> kAffectionMeasures = {"love_you", "pet_names", "compliments"};
inline constexpr std::array<std::string_view, 2> kRitualMeasures = {"good_morning", "good_night"};
inline constexpr std::array<std::string_view, 3> kThreadMeasures = {"closing", "opening", "play"};

namespace measure_slot {
inline constexpr std::size_t rates = 0;
inline constexpr std::size_t function_words = rates + kRateMeasures.size();
inline constexpr std::size_t politeness = function_words + kFunctionWordMeasures.size();
inline constexpr std::size_t affection = politeness + kPolitenessMeasures.size();
inline constexpr std::size_t rituals = affection + kAffectionMeasures.size();
inline constexpr std::size_t threads = rituals + kRitualMeasures.size();
inline constexpr std::size_t emotion_words = threads + kThreadMeasures.size();
inline constexpr std::size_t count = emotion_words + 1;
}  // namespace measure_slot

struct CompiledLexicon {
  LexiconVocabulary vocabulary;
  std::vector<CompiledMeasure> rates;
  std::vector<CompiledMeasure> function_words;
  std::vector<CompiledMeasure> politeness;
  std::vector<CompiledMeasure> affection;
  std::vector<CompiledMeasure> rituals;
  std::vector<CompiledMeasure> threads;
  CompiledMeasure emotion_words;
  CategoryTable categories;
  CompiledScope scope;
  ValenceTable tone_words;
  ValenceTable emoticons;
  std::unordered_map<char32_t, std::int64_t> emoji;
  std::unordered_set<std::string> boosters;
  std::unordered_set<std::string> dampeners;
  std::unordered_set<std::string> tone_negators;
  std::unordered_set<std::string> function_word_entries;
  CodePointSet play_emoji;

  std::vector<ToneTraits> tone_traits;  // by token id
  CodePointSet emoji_keys;              // the emoji table's keys, tested before it is looked up
  std::size_t longest_emoticon = 0;     // bytes; longer pieces of text are no emoticon
  // Every measure (numbered as `measure_slot`) and every category over one shared index.
  LexiconMatcher matcher;

  const ToneTraits& traits_of(TokenId id) const noexcept {
    static const ToneTraits none;
    return id < tone_traits.size() ? tone_traits[id] : none;
  }
};

// The process's compiled lexicon, built from the built-in contract on the first call; every
// thread gets the same value. A broken contract stops the program.
const CompiledLexicon& compiled_lexicon();
// How many times the process has built it: 0 before the first call, 1 ever after.
std::size_t compiled_lexicon_builds() noexcept;

// Compiles a contract text (the built-in one through `compiled_lexicon`; tests give their own).
// Stops the program with a fixed message on a contract that does not read or whose references break.
CompiledLexicon build_lexicon(std::string_view contract_text);

// The steps of the build, over a read contract. `vocabulary` receives the ids of every token.
CompiledMeasure compile_lexicon_lists(const Lexicons& lexicons, std::span<const std::string> names,
                                      LexiconVocabulary& vocabulary);
std::vector<CompiledMeasure> compile_measure_family(const MeasureFamily& family, std::span<const std::string_view> order,
                                                    const Lexicons& lexicons, LexiconVocabulary& vocabulary);
CategoryTable compile_category_table(const Lexicons& lexicons, LexiconVocabulary& vocabulary);
CompiledScope compile_scope_rules(const Lexicons& lexicons, LexiconVocabulary& vocabulary);
std::unordered_set<std::string> collect_function_word_entries(const Lexicons& lexicons);
CodePointSet compile_play_emoji(const std::vector<std::string>& play_emoji);

}  // namespace orvale::ingest
