#include "orvale-ingest/signals/message_signals.hpp"

#include <algorithm>

#include "orvale-ingest/json/codec.hpp"
#include "orvale-ingest/timeline/lexicon_scope.hpp"
#include "orvale-ingest/timeline/lexicon_tokens.hpp"

namespace orvale::ingest {
namespace json {

struct U32Name { static constexpr std::string_view value = "u32"; };

// A count of at most 2^32 - 1.
struct U32Codec {
  using value_type = std::uint32_t;
  static Status read(TextReader& rd, std::uint32_t& out) {
    std::uint64_t wide = 0;
    return detail::read_number(rd, U32Name::value, [&](const Number& n) -> Status {
      if (auto s = UIntCodec<U32Name>::from_number(n, wide); !s) return s;
      if (wide > UINT32_MAX) return detail::err(invalid_value(n.unexpected(), U32Name::value));
      out = static_cast<std::uint32_t>(wide);
      return {};
    });
  }
  static void write(Writer& w, std::uint32_t v) { w.unsigned_integer(v); }
};

template <> struct RecordDef<SignalSentence> {
  static constexpr std::string_view expecting = "struct SignalSentence";
  static constexpr auto fields =
      std::make_tuple(field<&SignalSentence::categories, MapCodec<U32Codec>>("categories"),
                      field<&SignalSentence::end>("end"), field<&SignalSentence::start>("start"));
};

template <> struct RecordDef<MessageSignals> {
  static constexpr std::string_view expecting = "struct MessageSignals";
  static constexpr auto fields = std::make_tuple(field<&MessageSignals::sentences>("sentences"),
                                                 field<&MessageSignals::totals, MapCodec<U32Codec>>("totals"));
};

}  // namespace json

void tag_sentences(const CompiledLexicon& lexicon, std::string_view text, MessageSignals& signals) {
  std::vector<std::string> tokens;
  std::vector<std::size_t> sentence_of;  // by token
  std::size_t sentence = 0;
  scan_lexicon_tokens(
      text,
      [&](const ScannedToken& t) {
        tokens.emplace_back(t.lower);
        while (sentence + 1 < signals.sentences.size() && signals.sentences[sentence + 1].start <= t.run_start) ++sentence;
        sentence_of.push_back(sentence);
      },
      [](char32_t, std::size_t) {});
  if (tokens.empty() || signals.sentences.empty()) return;
  const std::vector<TokenId> ids = lexicon.vocabulary.ids_of(tokens);
  const ScopeLayout layout = lexicon_scope_match(lexicon.scope, text, tokens, ids);
  std::vector<std::vector<std::uint32_t>> hits(signals.sentences.size());  // category indexes, repeats kept
  const std::size_t categories = lexicon.categories.names.size();
  lexicon.matcher.scan(tokens, ids, MatchTargets::categories, categories,
                       [&](std::uint32_t category, std::size_t p, std::size_t, bool droppable) {
                         if (droppable && is_marked(layout, p)) return;
                         hits[sentence_of[p]].push_back(category);
                       });
  std::vector<std::uint32_t> totals(categories, 0);
  for (std::size_t s = 0; s < hits.size(); ++s) {
    std::sort(hits[s].begin(), hits[s].end());
    CategoryCounts& counts = signals.sentences[s].categories;
    for (const std::uint32_t category : hits[s]) {
      ++totals[category];
      auto it = counts.empty() ? counts.end() : std::prev(counts.end());
      if (it != counts.end() && it->first == lexicon.categories.names[category]) {
        ++it->second;
      } else {
        counts.emplace_hint(counts.end(), lexicon.categories.names[category], 1);
      }
    }
  }
  for (std::size_t category = 0; category < categories; ++category) {
    if (totals[category] > 0) signals.totals.emplace_hint(signals.totals.end(), lexicon.categories.names[category], totals[category]);
  }
}

MessageSignals message_signals(const CompiledLexicon& lexicon, std::string_view text) {
  MessageSignals signals;
  for (const auto& [start, end] : split_sentences(text)) signals.sentences.push_back({{}, end, start});
  tag_sentences(lexicon, text, signals);
  return signals;
}

std::string message_signals_json(const MessageSignals& signals) { return json::to_json(signals); }

}  // namespace orvale::ingest
