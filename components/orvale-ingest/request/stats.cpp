/*
 * Computes the whole-conversation totals and a recording's speech figures from request messages.
 * Both functions copy the participants into result slots in input order and map each id to its
 * slot. They then walk the messages once, crediting each message to its sender's slot when the id
 * is known. The speech figures also sort utterance start and end events to measure overlap and
 * silences. Means and rates are divided out at the end, with 0 for a zero divisor.
 */
#include "orvale-ingest/request/stats.hpp"

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "orvale-ingest/request/request_order.hpp"
#include "orvale-ingest/text/unicode_properties.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {
namespace {

struct TextSize {
  std::uint64_t words = 0;
  std::uint64_t characters = 0;
};

// A word starts at each non-white-space code point that comes first or follows white space, and
// each decoded code point is one character; "a  b" gives 2 words and 4 characters.
TextSize measure_text(std::string_view text) noexcept {
  TextSize size;
  bool in_word = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto cp = utf8::decode_at(text, pos);
    const bool space = unicode::is_white_space(cp.value);
    if (!space && !in_word) ++size.words;
    in_word = !space;
    ++size.characters;
    pos += cp.length;
  }
  return size;
}

// Participant positions by id; a later participant with the same id wins.
std::unordered_map<std::string_view, std::size_t> participant_positions(std::span<const RequestParticipant> participants) {
  // The keys view the participants' own strings, so the map must not outlive `participants`.
  std::unordered_map<std::string_view, std::size_t> positions;
  positions.reserve(participants.size());
  for (std::size_t i = 0; i < participants.size(); ++i) positions[participants[i].participant_id] = i;
  return positions;
}

std::optional<std::size_t> find_position(const std::unordered_map<std::string_view, std::size_t>& positions,
                                         std::string_view id) {
  const auto it = positions.find(id);
  if (it == positions.end()) return std::nullopt;
  return it->second;
}

// Integer division rounded down, giving 0 instead of dividing by zero.
std::uint64_t divide_or_zero(std::uint64_t a, std::uint64_t b) { return b == 0 ? 0 : a / b; }

}  // namespace

ConversationStats conversation_totals(std::span<const RequestParticipant> participants,
                                      std::span<const RequestMessage> messages) {
  ConversationStats stats;
  stats.message_count = messages.size();
  stats.participant_count = participants.size();
  // First and last come from the messages' order as given, not from a minimum or maximum of
  // `sent_at`; with no messages both stay empty.
  if (!messages.empty()) {
    stats.first_message_at = messages.front().sent_at;
    stats.last_message_at = messages.back().sent_at;
  }
  stats.participants.reserve(participants.size());
  // Slots follow participant order, so the positions from `participant_positions` index them
  // directly.
  for (const RequestParticipant& p : participants) stats.participants.push_back({.participant_id = p.participant_id});
  const auto positions = participant_positions(participants);
  // An ordered map, so months come out ascending by their text.
  std::map<std::string_view, std::uint64_t> months;
  for (const RequestMessage& m : messages) {
    const TextSize size = measure_text(m.text);
    const bool text = m.kind == MessageKind::text;
    stats.word_count += size.words;
    stats.character_count += size.characters;
    // Every kind other than text counts as an attachment message.
    ++(text ? stats.text_message_count : stats.attachment_message_count);
    if (const auto at = find_position(positions, m.sender_participant_id)) {
      ParticipantStats& p = stats.participants[*at];
      ++p.message_count;
      p.word_count += size.words;
      p.character_count += size.characters;
      if (!text) ++p.attachment_message_count;
    }
    // The first seven characters of `sent_at`: "2024-03-15T09:00:00Z" gives "2024-03"; a shorter
    // string counts under its whole text.
    ++months[std::string_view(m.sent_at).substr(0, 7)];
  }
  stats.messages_by_month.reserve(months.size());
  for (const auto& [month, count] : months) stats.messages_by_month.push_back({count, std::string(month)});
  return stats;
}

SpeechStats speech_stats(std::span<const RequestParticipant> participants, std::span<const RequestMessage> messages) {
  SpeechStats speech;
  speech.participants.reserve(participants.size());
  for (const RequestParticipant& p : participants) speech.participants.push_back({.participant_id = p.participant_id});
  const auto positions = participant_positions(participants);
  std::vector<std::uint64_t> words_of(participants.size(), 0);
  std::vector<std::uint64_t> turn_ms_of(participants.size(), 0);
  std::uint64_t talk_ms = 0;
  std::uint64_t words = 0;
  std::uint64_t turn_ms = 0;
  std::vector<SpeechEvent> events;
  events.reserve(2 * messages.size());
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const RequestMessage& m = messages[i];
    // A missing start or end reads as 0.
    const std::uint64_t start = m.start_ms.value_or(0);
    const std::uint64_t end = m.end_ms.value_or(0);
    // An end before its start gives a zero duration rather than wrapping the unsigned subtraction.
    const std::uint64_t duration = end < start ? 0 : end - start;
    const std::uint64_t message_words = count_white_space_words(m.text);
    const auto at = find_position(positions, m.sender_participant_id);
    talk_ms += duration;
    words += message_words;
    if (at) {
      speech.participants[*at].talk_ms += duration;
      words_of[*at] += message_words;
    }
    // Every utterance adds one start and one end event, even when its duration is zero.
    events.push_back({start, 1});
    events.push_back({end, -1});

    // Only the first message of a run from one sender opens a turn; later messages of the run have
    // already added their talk time and words above.
    if (i > 0 && messages[i - 1].sender_participant_id == m.sender_participant_id) continue;
    std::size_t last = i;
    while (last + 1 < messages.size() && messages[last + 1].sender_participant_id == m.sender_participant_id) ++last;
    const std::optional<std::uint64_t> turn_end = messages[last].end_ms;
    // The turn runs from this message's start to the last end of the run: a start of 1000 and a
    // last end of 4500 give 3500, and a missing or earlier end gives 0.
    const std::uint64_t length = turn_end && *turn_end >= start ? *turn_end - start : 0;
    // The first message never counts as an interruption; after it, the message's own
    // `overlaps_previous` decides.
    const bool interruption = i > 0 && m.overlaps_previous.value_or(false);
    ++speech.turn_count;
    turn_ms += length;
    speech.interruption_count += interruption;
    if (at) {
      SpeakerStats& s = speech.participants[*at];
      ++s.turn_count;
      turn_ms_of[*at] += length;
      s.interruption_count += interruption;
    }
  }
  sort_speech_events(events);
  // `open` is the number of utterances in progress after each event, starting from the first
  // event's step.
  std::int64_t open = events.empty() ? 0 : events.front().step;
  for (std::size_t k = 1; k < events.size(); ++k) {
    // The time between consecutive events; the sort keeps it from going negative.
    const std::uint64_t step = events[k].at_ms - events[k - 1].at_ms;
    // A gap of more than 3000 ms with nobody speaking is a silence: an end at 2000 followed by a
    // start at 6000 is one (4000 > 3000).
    if (open == 0 && step > 3000) ++speech.silence_count;
    // Time during which two or more utterances are open adds to the overlap.
    if (open >= 2) speech.overlap_ms += step;
    open += events[k].step;
  }
  speech.mean_turn_ms = divide_or_zero(turn_ms, speech.turn_count);
  // Words times 60000 over talk milliseconds: 150 words in 60000 ms gives 150.
  speech.words_per_minute = divide_or_zero(words * 60000, talk_ms);
  for (std::size_t j = 0; j < participants.size(); ++j) {
    SpeakerStats& s = speech.participants[j];
    s.mean_turn_ms = divide_or_zero(turn_ms_of[j], s.turn_count);
    // Thousandths of all talk time: 15000 of 60000 ms gives 250.
    s.talk_share_permille = divide_or_zero(s.talk_ms * 1000, talk_ms);
    s.words_per_minute = divide_or_zero(words_of[j] * 60000, s.talk_ms);
  }
  return speech;
}

}  // namespace orvale::ingest
