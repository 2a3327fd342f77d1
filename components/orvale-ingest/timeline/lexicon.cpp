/*
 * Compiles the lexicon contract into the read-only tables messages are measured with.
 * `build_lexicon` parses the text and compiles each measure family, the categories and the scope
 * rules. It then copies the tone tables, and last derives the tone traits and the shared matcher
 * from what is already built. Every step interns tokens into the one vocabulary, so a word has the
 * same id in every index. A missing list or measure, or an inconsistent scope rule, stops the
 * program; `compiled_lexicon` builds the built-in contract once per process and counts those
 * builds.
 */
#include "orvale-ingest/timeline/lexicon.hpp"

#include <algorithm>
#include <atomic>

#include "orvale-ingest/error/stop_program.hpp"
#include "orvale-ingest/text/tone_emojis.hpp"
#include "orvale-ingest/text/utf8.hpp"
#include "orvale-ingest/timeline/lexicon_pattern.hpp"

namespace orvale::ingest {
namespace {

bool names_list(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A leading '^' pins the entry to the start of a message. Prefix pieces are matched by their text,
// so they get `kNoToken`, while plain pieces get their vocabulary id. `place` reads `tokens[0]`,
// so the text must yield at least one piece.
LexiconEntry compile_entry(std::string_view text, LexiconVocabulary& vocabulary) {
  LexiconEntry entry;
  if (!text.empty() && text.front() == '^') {
    entry.message_start = true;
    text.remove_prefix(1);
  }
  for (PatternPiece& piece : lexicon_pattern_pieces(text)) {
    const TokenId id = piece.prefix ? kNoToken : vocabulary.intern(piece.text);
    entry.tokens.push_back(TokenPattern{std::move(piece.text), piece.prefix, id});
  }
  return entry;
}

// Each entry lands in one index, chosen by its first two tokens. "sorry" goes into `by_first`
// under its id; "thank you" goes into `by_pair` under `token_pair_key` of both ids; "apolog*" goes
// into `by_prefix` under "apolog" and raises `longest_prefix` to at least 6. A plain token
// followed by a prefix goes into `by_first`.
void place(CompiledMeasure& measure, LexiconEntry entry) {
  const TokenPattern& head = entry.tokens[0];
  if (head.prefix) {
    measure.longest_prefix = std::max<std::uint64_t>(measure.longest_prefix, head.text.size());
    measure.by_prefix[head.text].push_back(std::move(entry));
  } else if (entry.tokens.size() >= 2 && !entry.tokens[1].prefix) {
    measure.by_pair[token_pair_key(head.id, entry.tokens[1].id)].push_back(std::move(entry));
  } else {
    measure.by_first[head.id].push_back(std::move(entry));
  }
}

// Pieces come without their '*', so it is put back to keep the phrase as written.
std::vector<std::string> split_phrase(std::string_view phrase) {
  std::vector<std::string> tokens;
  for (PatternPiece& piece : lexicon_pattern_pieces(phrase)) {
    // A phrase is compared token for token with a message's tokens, "*" included as written.
    if (piece.prefix) piece.text += '*';
    tokens.push_back(std::move(piece.text));
  }
  return tokens;
}

// The shared index, from the contract's texts: an entry's text is its identity, so each distinct
// entry is compiled once however many lists hold it.
void build_matcher(CompiledLexicon& lexicon, const Lexicons& lexicons) {
  // `entries` maps an entry text to its matcher entry, and the views point into `lexicons`, which
  // outlives this call. `slot` advances once per measure, even one with no lists, so the numbering
  // matches `measure_slot`: rates 0 to 23, function words 24 to 32, and so on up to emotion words
  // at 48. The `at` lookups cannot miss, because the earlier compile steps already stopped the
  // program on any missing measure or list.
  LexiconMatcher& matcher = lexicon.matcher;
  std::unordered_map<std::string_view, std::uint32_t> entries;
  const auto add = [&](std::string_view text, MatchTargets kind, std::uint32_t target, bool scoped) {
    // Each membership still carries its own target and its own scoped flag.
    auto [it, added] = entries.try_emplace(text, 0);
    if (added) {
      LexiconEntry entry = compile_entry(text, lexicon.vocabulary);
      it->second = matcher.add_entry(std::move(entry.tokens), entry.message_start);
    }
    matcher.add_member(it->second, kind, target, scoped);
  };
  std::uint32_t slot = 0;
  const auto add_measure = [&](const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      const bool scoped = names_list(lexicons.scope.lists, name);
      for (const std::string& text : lexicons.lists.at(name).entries) add(text, MatchTargets::measures, slot, scoped);
    }
    ++slot;
  };
  const Measures& measures = lexicons.measures;
  const auto add_family = [&](const MeasureFamily& family, std::span<const std::string_view> order) {
    for (const std::string_view name : order) add_measure(family.at(std::string(name)));
  };
  add_family(measures.rates, kRateMeasures);
  add_family(measures.function_words, kFunctionWordMeasures);
  add_family(measures.politeness, kPolitenessMeasures);
  add_family(measures.affection, kAffectionMeasures);
  add_family(measures.rituals, kRitualMeasures);
  add_family(measures.threads, kThreadMeasures);
  add_measure(measures.emotion_words);
  const CategoryTable& categories = lexicon.categories;
  // Categories are numbered by their sorted position, separately from the measure slots, and reuse
  // the scoped flags that `compile_category_table` recorded.
  for (std::uint32_t category = 0; category < categories.names.size(); ++category) {
    for (const std::string& text : lexicons.lists.at(categories.names[category]).entries)
      add(text, MatchTargets::categories, category, categories.scoped[category]);
  }
  // This runs last in `build_lexicon`, so the size covers every id interned by the earlier steps.
  matcher.finish(lexicon.vocabulary.size());
}

void build_tone_traits(CompiledLexicon& lexicon) {
  // `trait` grows the table to cover each word's id. Words in no tone list keep default traits,
  // and `traits_of` does the same for ids past the end. A word in several lists collects every
  // matching flag.
  const auto trait = [&](std::string_view word) -> ToneTraits& {
    const TokenId id = lexicon.vocabulary.intern(word);
    if (id >= lexicon.tone_traits.size()) lexicon.tone_traits.resize(id + 1);
    return lexicon.tone_traits[id];
  };
  for (const auto& [word, valence] : lexicon.tone_words) trait(word).valence = valence;
  for (const std::string& word : lexicon.boosters) trait(word).booster = true;
  for (const std::string& word : lexicon.dampeners) trait(word).dampener = true;
  for (const std::string& word : lexicon.tone_negators) trait(word).negator = true;
  for (const std::string& word : lexicon.function_word_entries) trait(word).function_word = true;
}

}  // namespace

// All named lists go into one `CompiledMeasure`. Entries from a list that the scope rules also
// name are marked scoped.
CompiledMeasure compile_lexicon_lists(const Lexicons& lexicons, std::span<const std::string> names,
                                      LexiconVocabulary& vocabulary) {
  CompiledMeasure measure;
  for (const std::string& name : names) {
    const auto list = lexicons.lists.find(name);
    if (list == lexicons.lists.end()) stop_program("lexicons.json: unknown list " + name);
    const bool scoped = names_list(lexicons.scope.lists, name);
    for (const std::string& text : list->second.entries) {
      LexiconEntry entry = compile_entry(text, vocabulary);
      entry.scoped = scoped;
      place(measure, std::move(entry));
    }
  }
  return measure;
}

// The result follows `order`, so position i holds measure `order[i]` whatever order the family map
// keeps.
std::vector<CompiledMeasure> compile_measure_family(const MeasureFamily& family, std::span<const std::string_view> order,
                                                    const Lexicons& lexicons, LexiconVocabulary& vocabulary) {
  std::vector<CompiledMeasure> measures;
  measures.reserve(order.size());
  for (const std::string_view name : order) {
    const auto it = family.find(std::string(name));
    if (it == family.end()) stop_program("lexicons.json: missing measure " + std::string(name));
    measures.push_back(compile_lexicon_lists(lexicons, it->second, vocabulary));
  }
  return measures;
}

// Names are sorted so that a category's index is its byte-order position, not the map's iteration
// order. `scoped` runs parallel to `names`.
CategoryTable compile_category_table(const Lexicons& lexicons, LexiconVocabulary& vocabulary) {
  CategoryTable table;
  for (const auto& [name, list] : lexicons.lists) table.names.push_back(name);
  std::sort(table.names.begin(), table.names.end());
  for (std::uint32_t index = 0; index < table.names.size(); ++index) {
    for (const std::string& text : lexicons.lists.at(table.names[index]).entries) {
      LexiconEntry entry = compile_entry(text, vocabulary);
      entry.category = index;
      place(table.index, std::move(entry));
    }
  }
  for (const std::string& name : table.names) table.scoped.push_back(names_list(lexicons.scope.lists, name));
  return table;
}

CompiledScope compile_scope_rules(const Lexicons& lexicons, LexiconVocabulary& vocabulary) {
  const ScopeLexicon& source = lexicons.scope;
  // The checks come before compiling: scope lists must exist, and every question mark must also be
  // a scope break.
  for (const std::string& name : source.lists) {
    if (!lexicons.lists.contains(name)) stop_program("lexicons.json: scope names unknown list " + name);
  }
  CompiledScope scope;
  scope.breaks = CodePointSet::of_text(source.scope_breaks);
  scope.question_marks = CodePointSet::of_text(source.negation.question_marks);
  for (std::size_t pos = 0; pos < source.negation.question_marks.size();) {
    const auto cp = utf8::decode_at(source.negation.question_marks, pos);
    if (!scope.breaks.contains(cp.value)) stop_program("lexicons.json: a question mark is not a scope break");
    pos += cp.length;
  }
  const auto add_person = [&](const std::vector<std::string>& words, PersonClass person) {
    for (const std::string& word : words) {
      // A word in two person sets stops the program instead of taking either class.
      if (!scope.person_words.emplace(word, person).second)
        stop_program("lexicons.json: person word " + word + " is in two sets");
    }
  };
  add_person(source.person.first_person, PersonClass::first);
  add_person(source.person.second_person, PersonClass::second);
  add_person(source.person.third_person, PersonClass::third);
  for (const std::string& idiom : source.idioms) {
    std::vector<std::string> tokens = split_phrase(idiom);
    // The key is copied out because `tokens` is moved in the next statement. `split_phrase` must
    // give at least one token.
    std::string first = tokens[0];
    scope.idioms[std::move(first)].push_back(std::move(tokens));
  }
  scope.negators.insert(source.negation.negators.begin(), source.negation.negators.end());
  scope.negator_suffixes = source.negation.negator_suffixes;
  for (const std::string& phrase : source.negation.pseudo_negations) scope.pseudo_negations.push_back(split_phrase(phrase));
  scope.negation_window = source.negation.window;
  scope.person_window = source.person.window;
  scope.person_after_window = source.person.after_window;
  scope.quote_open = CodePointSet::of_text(source.quotes.open);
  scope.quote_close = CodePointSet::of_text(source.quotes.close);
  scope.line_prefix = source.quotes.line_prefix;

  // Negators, person words and idiom first tokens are indexed by token id, interning any not yet
  // known, so the scope pass reads one `Role` per token.
  const auto role = [&](std::string_view word) -> CompiledScope::Role& {
    const TokenId id = vocabulary.intern(word);
    if (id >= scope.roles.size()) scope.roles.resize(id + 1);
    return scope.roles[id];
  };
  for (const std::string& word : scope.negators) role(word).negator = true;
  for (const auto& [word, person] : scope.person_words) role(word).person = person;
  for (const auto& [word, phrases] : scope.idioms) role(word).idiom_start = true;
  return scope;
}

std::unordered_set<std::string> collect_function_word_entries(const Lexicons& lexicons) {
  std::unordered_set<std::string> entries;
  for (const auto& [measure, names] : lexicons.measures.function_words) {
    for (const std::string& name : names) {
      const auto list = lexicons.lists.find(name);
      if (list == lexicons.lists.end()) stop_program("no entry found for key");
      for (const std::string& entry : list->second.entries) {
        // Only single plain words count: an entry with a space, '*' or '^' is a phrase, a prefix
        // or an anchored pattern and is skipped. Duplicates across lists collapse in the set.
        if (entry.find_first_of(" *^") == std::string::npos) entries.insert(entry);
      }
    }
  }
  return entries;
}

CodePointSet compile_play_emoji(const std::vector<std::string>& play_emoji) {
  CodePointSet set;
  for (const std::string& emoji : play_emoji) {
    if (emoji.empty()) stop_program("play emoji");
    // Each emoji must be exactly one code point, since the set is tested code point by code point;
    // an empty or longer string stops the program.
    const auto cp = utf8::single_code_point(emoji);
    if (!cp) stop_program("play emoji " + emoji + " is one code point");
    set.insert(*cp);
  }
  return set;
}

CompiledLexicon build_lexicon(std::string_view contract_text) {
  auto read = parse_lexicons(contract_text);
  if (!read) stop_program("lexicons.json parses: " + read.error().text());
  const Lexicons& lexicons = *read;
  const Measures& measures = lexicons.measures;
  CompiledLexicon lexicon;
  LexiconVocabulary& vocabulary = lexicon.vocabulary;
  lexicon.rates = compile_measure_family(measures.rates, kRateMeasures, lexicons, vocabulary);
  lexicon.function_words = compile_measure_family(measures.function_words, kFunctionWordMeasures, lexicons, vocabulary);
  lexicon.politeness = compile_measure_family(measures.politeness, kPolitenessMeasures, lexicons, vocabulary);
  lexicon.affection = compile_measure_family(measures.affection, kAffectionMeasures, lexicons, vocabulary);
  lexicon.rituals = compile_measure_family(measures.rituals, kRitualMeasures, lexicons, vocabulary);
  lexicon.emotion_words = compile_lexicon_lists(lexicons, measures.emotion_words, vocabulary);
  lexicon.categories = compile_category_table(lexicons, vocabulary);
  lexicon.scope = compile_scope_rules(lexicons, vocabulary);
  lexicon.threads = compile_measure_family(measures.threads, kThreadMeasures, lexicons, vocabulary);
  lexicon.function_word_entries = collect_function_word_entries(lexicons);
  lexicon.play_emoji = compile_play_emoji(lexicons.threads.play_emoji);
  lexicon.tone_words = lexicons.tone.words;
  lexicon.emoticons = lexicons.tone.emoticons;
  lexicon.emoji = index_tone_emojis(lexicons.tone.emoji);
  lexicon.boosters.insert(lexicons.tone.boosters.begin(), lexicons.tone.boosters.end());
  lexicon.dampeners.insert(lexicons.tone.dampeners.begin(), lexicons.tone.dampeners.end());
  lexicon.tone_negators.insert(lexicons.tone.negators.begin(), lexicons.tone.negators.end());
  for (const auto& [emoji, valence] : lexicon.emoji) lexicon.emoji_keys.insert(emoji);
  for (const auto& [emoticon, valence] : lexicon.emoticons)
    lexicon.longest_emoticon = std::max(lexicon.longest_emoticon, emoticon.size());
  // The traits and the matcher come after the tables they read.
  build_tone_traits(lexicon);
  build_matcher(lexicon, lexicons);
  return lexicon;
}

namespace {
// Counts only the builds started by `compiled_lexicon`; direct `build_lexicon` calls are not
// counted.
std::atomic<std::size_t> builds{0};
}  // namespace

const CompiledLexicon& compiled_lexicon() {
  // A function-local static is initialized once, and concurrent first callers wait for it, so the
  // counter is incremented once.
  static const CompiledLexicon lexicon = [] {
    builds.fetch_add(1);
    return build_lexicon(built_in_lexicons_text());
  }();
  return lexicon;
}

std::size_t compiled_lexicon_builds() noexcept { return builds.load(); }

}  // namespace orvale::ingest
