#pragma once
// The request builder's totals of one conversation, and the speech figures of a recording.
#include <cstdint>
#include <span>
#include <string_view>

#include "orvale-ingest/request/request_message.hpp"
#include "orvale-ingest/request/stats_records.hpp"
#include "orvale-ingest/text/word_count.hpp"

namespace orvale::ingest {

// Messages, words, characters, kinds, first and last time, messages per UTC month and each
// participant's share of them. A message whose sender is no participant counts in the totals only;
// when two participants share an id, the later one takes its messages.
ConversationStats conversation_totals(std::span<const RequestParticipant> participants,
                                      std::span<const RequestMessage> messages);

// Talk time, turns, interruptions, overlap, silences and speech rate of a recording's utterances.
SpeechStats speech_stats(std::span<const RequestParticipant> participants, std::span<const RequestMessage> messages);

}  // namespace orvale::ingest
