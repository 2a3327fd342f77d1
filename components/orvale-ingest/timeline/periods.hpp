#pragma once
// The time-based statistics of one request conversation: weeks or months in the user's time zone,
// each participant's measures per period, the thread measures, the pairs and the activity heat map.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/base/vocab.hpp"
#include "orvale-ingest/request/request_message.hpp"
#include "orvale-ingest/request/stats_records.hpp"
#include "orvale-ingest/time/time_zone.hpp"
#include "orvale-ingest/timeline/period_records.hpp"
#include "orvale-ingest/timeline/period_table.hpp"
#include "orvale-ingest/timeline/tone.hpp"

namespace orvale::ingest {

// Fills `activity_heatmap`, `period_unit`, `periods`, `time_zone` and `pairs`; an empty message list
// leaves `stats` as it was. The messages are in time order and, when there are any, there is at least
// one participant, the user's own first; a sender that is no participant counts for the user.
void compute_periods(ConversationStats& stats, SourceKind source, std::span<const RequestParticipant> participants,
                     std::span<const RequestMessage> messages, const TimeZone& zone, std::string_view zone_name);

// The same with the messages' scores given, one per message.
void compute_periods(ConversationStats& stats, SourceKind source, std::span<const RequestParticipant> participants,
                     std::span<const RequestMessage> messages, std::span<const MessageScores> scores,
                     const TimeZone& zone, std::string_view zone_name);

// Reply times are measured unless the source is a recording or a document.
bool replies_measured(SourceKind source) noexcept;
// Chat sources have real send times; recordings, e-mail, documents and journals do not.
bool real_times(SourceKind source) noexcept;

// The length in days of each of `count` periods from `first_key`: a week key is the day number of
// its Monday, a month key year * 12 + month - 1.
std::vector<std::int64_t> period_days(bool weeks, std::int64_t first_key, std::size_t count);

// "2024-03-04" for a day number since 1970-01-01.
std::string day_label(std::int64_t day);

// One participant's record of one period; `tally.messages` is at least 1.
ParticipantPeriod participant_period(const std::string& participant_id, const ParticipantTally& tally,
                                     std::uint64_t period_messages, bool replies_measured,
                                     ParticipantThreadStats threads);

// The records of period k of every participant with a message in it, in participant order.
std::vector<ParticipantPeriod> period_participants(std::size_t k, std::span<const RequestParticipant> participants,
                                                   const PeriodTable<ParticipantTally>& tallies,
                                                   std::span<const std::uint64_t> period_messages,
                                                   bool replies_measured,
                                                   PeriodTable<ParticipantThreadStats>& thread_blocks);

// One record per label: the label, the thread block of its period and its participants; no pairs
// yet. The thread blocks of the participants are taken over.
std::vector<StatsPeriod> assemble_period_records(std::span<const std::string> labels,
                                                 std::span<const ThreadStats> threads,
                                                 std::span<const RequestParticipant> participants,
                                                 const PeriodTable<ParticipantTally>& tallies,
                                                 std::span<const std::uint64_t> period_messages,
                                                 bool replies_measured,
                                                 PeriodTable<ParticipantThreadStats>& thread_blocks);

}  // namespace orvale::ingest
