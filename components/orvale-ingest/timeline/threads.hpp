#pragma once
// Threads: where a conversation's bursts start, what happens in each, and the per-period thread
// measures of the conversation and of each participant.
#include <cstdint>
#include <span>
#include <vector>

#include "orvale-ingest/request/stats_records.hpp"
#include "orvale-ingest/timeline/period_records.hpp"
#include "orvale-ingest/timeline/period_table.hpp"
#include "orvale-ingest/timeline/tone.hpp"

namespace orvale::ingest {

struct ThreadSummary {
  bool answered = false;          // someone other than the first sender wrote in it
  std::size_t first_reply = 0;    // the first such message, when answered
  std::size_t start = 0;          // first message
  std::size_t end = 0;            // one past the last message
  std::int64_t tone_trend = 0;    // -1, 0, +1: the last text messages against the first ones
  bool topic_new = false;
  bool conflict = false;
  bool affection = false;
  bool play = false;
  bool good_morning = false;
  bool good_night = false;
  bool operator==(const ThreadSummary&) const = default;
};

// The threads in message order, covering every message once; `times` is not empty. Without real
// times (recordings, e-mail, documents, journals) the whole conversation is one thread.
std::vector<ThreadSummary> split_threads(bool real_times, std::span<const std::int64_t> times,
                                         std::span<const std::size_t> senders, std::span<const MessageScores> scores);

// +1 when the messages from `i` on start on topic words that the three before it lack, -1 when they
// take one of those up, 0 otherwise.
std::int64_t topic_continuity(std::size_t i, std::span<const MessageScores> scores);

ThreadSummary summarize_thread(std::size_t start, std::size_t end, std::span<const std::size_t> senders,
                               std::span<const MessageScores> scores);

struct ThreadMeasures {
  std::vector<ThreadStats> periods;                   // one per period
  PeriodTable<ParticipantThreadStats> participants;  // kept where a participant had a thread event
};

// A participant's block of a period that holds none of the participant's thread events is the empty
// `ParticipantThreadStats`.
ThreadMeasures measure_threads(std::span<const ThreadSummary> threads, std::span<const std::int64_t> times,
                               std::span<const std::size_t> senders, std::span<const LocalStamp> stamps,
                               std::span<const MessageScores> scores, std::size_t participants,
                               std::span<const std::int64_t> period_days, bool replies_measured);

}  // namespace orvale::ingest
