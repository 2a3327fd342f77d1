#pragma once
// The built-in lexicons contract as the lexicon engine reads it: every declared key required, no
// null anywhere, undeclared keys skipped. Compilation (lexicon.hpp) turns it into the matcher.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "orvale-ingest/json/error.hpp"

namespace orvale::ingest {

struct List {
  std::vector<std::string> entries;
};

// Measure name to the names of the lists it counts.
using MeasureFamily = std::map<std::string, std::vector<std::string>>;

struct Measures {
  MeasureFamily rates;
  MeasureFamily function_words;
  MeasureFamily politeness;
  std::vector<std::string> emotion_words;
  MeasureFamily affection;
  MeasureFamily rituals;
  MeasureFamily threads;
};

struct ThreadLexicon {
  std::vector<std::string> play_emoji;
};

using ValenceTable = std::unordered_map<std::string, std::int64_t>;

struct ToneLexicon {
  ValenceTable words;
  ValenceTable emoticons;
  ValenceTable emoji;
  std::vector<std::string> boosters;
  std::vector<std::string> dampeners;
  std::vector<std::string> negators;
};

struct NegationLexicon {
  std::uint64_t window = 0;
  std::vector<std::string> negators;
  std::vector<std::string> negator_suffixes;
  std::vector<std::string> pseudo_negations;
  std::string question_marks;
};

struct PersonLexicon {
  std::uint64_t window = 0;
  std::uint64_t after_window = 0;
  std::vector<std::string> first_person;
  std::vector<std::string> second_person;
  std::vector<std::string> third_person;
};

struct QuotesLexicon {
  std::string open;
  std::string close;
  std::string line_prefix;
};

struct ScopeLexicon {
  std::vector<std::string> lists;
  std::string scope_breaks;
  NegationLexicon negation;
  PersonLexicon person;
  QuotesLexicon quotes;
  std::vector<std::string> idioms;
};

struct Lexicons {
  std::unordered_map<std::string, List> lists;
  Measures measures;
  ToneLexicon tone;
  ThreadLexicon threads;
  ScopeLexicon scope;
};

// Reads the full view of a contract text.
json::Result<Lexicons> parse_lexicons(std::string_view text);

// The contract compiled into the program (contracts/stats/lexicons.json, bytes unchanged).
std::string_view built_in_lexicons_text() noexcept;

}  // namespace orvale::ingest
