/*
 * Counts, per sentence and in total, how many lexicon category matches a message has.
 * `message_signals` splits the text into sentence spans, then `tag_sentences` tokenizes it, maps
 * each token to its sentence and runs the shared matcher over the token ids. Matches are gathered
 * as (sentence, category) pairs, sorted and counted run by run into per-sentence maps and a totals
 * map. `message_signals_json` serializes the result.
 */
#include "orvale-ingest/signals/message_signals.hpp"

#include <algorithm>
#include <span>

#include "orvale-ingest/json/codec.hpp"
#include "orvale-ingest/timeline/lexicon_scope.hpp"
#include "orvale-ingest/timeline/lexicon_tokens.hpp"

namespace orvale::ingest {
namespace json {

struct U32Name { static constexpr std::string_view value = "u32"; };

// A count of at most 2^32 - 1.
struct U32Codec {
  using value_type = std::uint32_t;
  // Reads the number as a 64-bit unsigned value first, then rejects anything above `UINT32_MAX` as
  // an invalid value, so a count never wraps when it is narrowed.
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
  // Buffers kept per thread: messages come by the hundred thousand.
  thread_local std::vector<std::string> token_buffer;
  // These buffers persist across calls on the same thread, so each one is cleared or reset before
  // use; `token_buffer` is never shrunk, and only its first `n` entries belong to the current
  // call.
  thread_local std::vector<std::uint32_t> sentence_of;  // by token
  thread_local std::vector<TokenId> ids;
  thread_local std::vector<std::pair<std::uint32_t, std::uint32_t>> hits;  // (sentence, category), repeats kept
  thread_local std::vector<std::uint32_t> totals;                         // by category
  // `n` counts the tokens of this call; `sentence` only moves forward because the tokens arrive in
  // text order.
  std::size_t n = 0;
  std::uint32_t sentence = 0;
  sentence_of.clear();
  scan_lexicon_tokens(
      text,
      [&](const ScannedToken& t) {
        // A slot is added only when the reused buffer is full, so the strings already in it keep
        // their storage.
        if (n == token_buffer.size()) token_buffer.emplace_back();
        token_buffer[n++].assign(t.lower);
        while (sentence + 1 < signals.sentences.size() && signals.sentences[sentence + 1].start <= t.run_start) ++sentence;
        sentence_of.push_back(sentence);
      },
      [](char32_t, std::size_t) {});
  // With no tokens or no sentences, `signals` is left unchanged.
  if (n == 0 || signals.sentences.empty()) return;
  const std::span<const std::string> tokens(token_buffer.data(), n);
  lexicon.vocabulary.ids_of(tokens, ids);
  const ScopeLayout layout = lexicon_scope_match(lexicon.scope, text, tokens, ids);
  hits.clear();
  lexicon.matcher.scan(tokens, ids, MatchTargets::categories, lexicon.categories.names.size(),
                       [&](std::uint32_t category, std::size_t p, std::size_t, bool droppable) {
                         // A droppable match at a position the scope layout marks is not counted;
                         // every other match is kept, including repeats of the same pair.
                         if (!(droppable && is_marked(layout, p))) hits.emplace_back(sentence_of[p], category);
                       });
  if (hits.empty()) return;
  // Sorting puts equal (sentence, category) pairs next to each other, in ascending sentence and
  // then category-id order, so each run gives one count.
  std::sort(hits.begin(), hits.end());
  totals.assign(lexicon.categories.names.size(), 0);
  // Example: hits (0,2),(0,2),(1,2) give sentence 0 a count of 2, sentence 1 a count of 1, and
  // `totals[2]` = 3.
  for (std::size_t i = 0; i < hits.size();) {
    const auto [at, category] = hits[i];
    std::uint32_t count = 0;
    for (; i < hits.size() && hits[i] == std::pair(at, category); ++i) ++count;
    signals.sentences[at].categories.emplace_hint(signals.sentences[at].categories.end(),
                                                  lexicon.categories.names[category], count);
    totals[category] += count;
  }
  for (std::size_t category = 0; category < totals.size(); ++category) {
    // Categories with no counted match get no entry, so `totals` holds only positive counts.
    if (totals[category] > 0)
      signals.totals.emplace_hint(signals.totals.end(), lexicon.categories.names[category], totals[category]);
  }
}

MessageSignals message_signals(const CompiledLexicon& lexicon, std::string_view text) {
  MessageSignals signals;
  // The members of `SignalSentence` run categories, end, start, so these braces give `end` before
  // `start`.
  for (const auto& [start, end] : split_sentences(text)) signals.sentences.push_back({{}, end, start});
  tag_sentences(lexicon, text, signals);
  return signals;
}

std::string message_signals_json(const MessageSignals& signals) { return json::to_json(signals); }

}  // namespace orvale::ingest
