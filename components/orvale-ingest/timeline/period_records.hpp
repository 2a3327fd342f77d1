#pragma once
// What the period statistics prepare for the participant, pair and thread measures: the local time
// of each message and each participant's tally of a period.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "orvale-ingest/base/utc_second.hpp"
#include "orvale-ingest/time/time_zone.hpp"

namespace orvale::ingest {

struct LocalStamp {
  std::int64_t day = 0;      // days since 1970-01-01 of the local date
  std::int64_t hour = 0;     // 0 to 23
  std::int64_t weekday = 0;  // 0 Monday to 6 Sunday
  std::int64_t period = 0;   // index into the periods
  bool operator==(const LocalStamp&) const = default;
};

// The local day, hour and weekday of an instant, with the zone's offset at that instant; `period`
// is left 0.
LocalStamp local_stamp(UtcSecond at, const TimeZone& zone);

// What one participant did in one period.
struct ParticipantTally {
  std::vector<std::int64_t> reply_gaps;
  std::vector<std::string_view> emotion_words;  // into the messages' scores
  std::array<bool, 24> active_hours{};
  std::uint64_t messages = 0;
  std::uint64_t words = 0;
  std::uint64_t tone_messages = 0;
  std::uint64_t questions = 0;
  std::uint64_t late_night = 0;
  std::uint64_t double_texts = 0;
  std::array<std::uint64_t, 25> rates{};  // the order of MessageScores: 24 measures, then big_words
  std::array<std::uint64_t, 9> function_words{};
  std::array<std::uint64_t, 7> politeness{};
  std::int64_t tone_sum_x100 = 0;
  std::uint64_t tone_positive = 0;
  std::uint64_t tone_negative = 0;
};

}  // namespace orvale::ingest
