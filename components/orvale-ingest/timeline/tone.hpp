#pragma once
// One message measured against the compiled lexicon: the counts of every measure family, the
// flags the timeline reads, the emotion words, emoji and topic words, and the tone in hundredths.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "orvale-ingest/model/vocab.hpp"
#include "orvale-ingest/timeline/lexicon.hpp"

namespace orvale::ingest {

struct MessageScores {
  std::vector<std::string> emotion_words;  // each counted match of the emotion-word lists, in order
  std::unordered_set<char32_t> emoji;
  std::unordered_set<std::string> topic_words;
  std::uint64_t words = 0;                   // white-space-separated pieces
  std::array<std::uint64_t, 25> rates{};     // the rates family in its order, then big_words
  std::array<std::uint64_t, 9> function_words{};
  std::array<std::uint64_t, 7> politeness{};
  std::int64_t tone_x100 = 0;
  std::uint64_t negative_and_swearing = 0;
  bool good_morning = false;
  bool good_night = false;
  bool love_you = false;
  bool pet_names = false;
  bool compliments = false;
  bool question = false;
  bool text_message = false;
  bool closing = false;
  bool opening = false;
  bool play = false;
};

inline constexpr std::size_t kBigWordsSlot = 24;

// Reads only the message's text (as stored, not normalised) and kind.
MessageScores lexicon_tone(const CompiledLexicon& lexicon, std::string_view text, MessageKind kind);
inline MessageScores lexicon_tone(std::string_view text, MessageKind kind) {
  return lexicon_tone(compiled_lexicon(), text, kind);
}

// One record per message, in order; `messages` is any sequence whose elements have `text` and `kind`.
template <class Messages> std::vector<MessageScores> score_messages(const Messages& messages) {
  const CompiledLexicon& lexicon = compiled_lexicon();
  std::vector<MessageScores> scores;
  scores.reserve(std::size(messages));
  for (const auto& message : messages) scores.push_back(lexicon_tone(lexicon, message.text, message.kind));
  return scores;
}

}  // namespace orvale::ingest
