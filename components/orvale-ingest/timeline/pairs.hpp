#pragma once
// The user and one other participant: replies, accommodation, initiations, silences, shared hours,
// style matching and affection, over the conversation and per period.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "orvale-ingest/request/request_message.hpp"
#include "orvale-ingest/request/stats_records.hpp"
#include "orvale-ingest/timeline/period_records.hpp"
#include "orvale-ingest/timeline/period_table.hpp"
#include "orvale-ingest/timeline/threads.hpp"
#include "orvale-ingest/timeline/tone.hpp"

namespace orvale::ingest {

struct PairResult {
  ConversationPairStats conversation;
  std::vector<std::optional<PairStats>> periods;  // one position per period; none where neither wrote
};

// The pair of participant 0 (the user) and participant `other`; messages of anyone else are
// invisible to it.
PairResult compute_pair_stats(std::span<const RequestParticipant> participants, std::size_t other,
                              std::span<const ThreadSummary> threads, std::span<const std::int64_t> times,
                              std::span<const std::size_t> senders, std::span<const LocalStamp> stamps,
                              std::span<const MessageScores> scores, const PeriodTable<ParticipantTally>& tallies,
                              std::size_t period_count, bool replies_measured);

// The positions of the messages of participant 0 or `other`, ascending.
std::vector<std::size_t> pair_message_indices(std::span<const std::size_t> senders, std::size_t other, std::size_t count);

// How closely two people's use of function words matches, in permille; none below 500 words on
// either side. The user's tally first.
std::optional<std::int64_t> language_style_matching(const ParticipantTally& user, const ParticipantTally& other);

}  // namespace orvale::ingest
