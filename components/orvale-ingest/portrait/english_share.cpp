/*
 * Decides whether a text reads as English by comparing the summed function-word counts from
 * `message_signals` with the text's count of white-space-separated words.
 */
#include "orvale-ingest/portrait/english_share.hpp"

#include "orvale-ingest/portrait/function_word_lists.hpp"
#include "orvale-ingest/signals/message_signals.hpp"
#include "orvale-ingest/text/unicode_properties.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {
namespace {

std::uint64_t white_space_words(std::string_view text) {
  std::uint64_t words = 0;
  bool in_word = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto cp = utf8::decode_at(text, pos);
    const bool space = unicode::is_white_space(cp.value);
    if (!space && !in_word) ++words;
    in_word = !space;
    pos += cp.length;
  }
  return words;
}

}  // namespace

EnglishShare english_share(std::string_view text, double coverage) {
  EnglishShare share;
  share.words = white_space_words(text);
  // With no words, the message is not English and the signals are not computed.
  if (share.words == 0) return share;
  const MessageSignals signals = message_signals(text);
  for (const std::string& list : portrait_function_word_lists()) {
    const auto it = signals.totals.find(list);
    // A list name repeated in the contract adds its total once per repeat.
    if (it != signals.totals.end()) share.function_words += it->second;
  }
  // With coverage 0.25 and 7 words, at least 1.75 function words are needed, so 2 suffice.
  share.english = static_cast<double>(share.function_words) >= coverage * static_cast<double>(share.words);
  return share;
}

}  // namespace orvale::ingest
