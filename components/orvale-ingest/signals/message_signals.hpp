#pragma once
// The word lists of the lexicon found in each sentence of a message, and their totals.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/signals/sentences.hpp"
#include "orvale-ingest/timeline/lexicon.hpp"

namespace orvale::ingest {

// Category (list) name to its number of counted matches; names in byte order.
using CategoryCounts = std::map<std::string, std::uint32_t>;

struct SignalSentence {
  CategoryCounts categories;  // the categories whose counted matches begin in this sentence
  std::uint64_t end = 0;      // code-point offset just past the sentence
  std::uint64_t start = 0;    // code-point offset of its first code point
  bool operator==(const SignalSentence&) const = default;
};

struct MessageSignals {
  std::vector<SignalSentence> sentences;
  CategoryCounts totals;
  bool operator==(const MessageSignals&) const = default;
};

// Offsets are in code points of the text exactly as given.
MessageSignals message_signals(const CompiledLexicon& lexicon, std::string_view text);
inline MessageSignals message_signals(std::string_view text) { return message_signals(compiled_lexicon(), text); }

// Counts the categories of each sentence and the totals into `signals`, whose sentences hold the
// spans of `text`.
void tag_sentences(const CompiledLexicon& lexicon, std::string_view text, MessageSignals& signals);

// The JSON form: {"sentences":[{"categories":{…},"end":N,"start":N}…],"totals":{…}}.
std::string message_signals_json(const MessageSignals& signals);

}  // namespace orvale::ingest
