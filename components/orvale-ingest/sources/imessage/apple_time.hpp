#pragma once
#include <cstdint>

#include "orvale-ingest/time/calendar.hpp"

namespace orvale::ingest {

// Messages counts dates from 2001-01-01T00:00:00Z, in seconds in older databases and nanoseconds in
// newer ones; a magnitude below 10^11 is seconds. Nanoseconds round toward negative infinity.
constexpr std::int64_t apple_time_to_unix(std::int64_t stored) noexcept {
  constexpr std::int64_t kAppleEpoch = 978'307'200;
  constexpr std::int64_t kNanoThreshold = 100'000'000'000;
  constexpr std::int64_t kNano = 1'000'000'000;
  if (stored > -kNanoThreshold && stored < kNanoThreshold) return stored + kAppleEpoch;
  return floor_div(stored, kNano) + kAppleEpoch;
}

}  // namespace orvale::ingest
