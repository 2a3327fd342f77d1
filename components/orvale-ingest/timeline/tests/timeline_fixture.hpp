#pragma once
// A conversation built from a few lines: send times, senders and hand-made scores, so that the
// timeline's tests do not depend on the lexicon's content.
#include <concepts>
#include <cstdint>
#include <vector>

#include "orvale-ingest/timeline/period_records.hpp"
#include "orvale-ingest/timeline/tone.hpp"

namespace orvale::ingest::test {

// Hand-made scores: a text message of `words` words and tone 0 unless changed.
inline MessageScores text_scores(std::uint64_t words = 2) {
  MessageScores s;
  s.words = words;
  s.text_message = true;
  return s;
}

template <std::invocable<MessageScores&> Change> MessageScores text_scores(Change&& change) {
  MessageScores s = text_scores();
  change(s);
  return s;
}

struct Lines {
  std::vector<std::int64_t> times;
  std::vector<std::size_t> senders;
  std::vector<MessageScores> scores;
  std::vector<LocalStamp> stamps;

  // A message at `at` seconds (UTC, read as local time), in period `period`.
  Lines& add(std::int64_t at, std::size_t sender, MessageScores s = text_scores(), std::int64_t period = 0) {
    times.push_back(at);
    senders.push_back(sender);
    scores.push_back(std::move(s));
    const std::int64_t day = at >= 0 ? at / 86400 : (at - 86399) / 86400;
    stamps.push_back({day, (at - day * 86400) / 3600, (day + 3) % 7, period});
    return *this;
  }
  // `count` messages `step` seconds apart after the last one.
  Lines& every(std::int64_t step, std::size_t count, std::size_t sender, MessageScores s = text_scores()) {
    for (std::size_t k = 0; k < count; ++k) add((times.empty() ? 0 : times.back()) + step, sender, s);
    return *this;
  }
  std::int64_t last() const { return times.back(); }
};

}  // namespace orvale::ingest::test
