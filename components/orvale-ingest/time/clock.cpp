/*
 * Provides the process-wide real clock as a function-local static WallClock that reads
 * std::chrono::system_clock.
 */
#include "orvale-ingest/time/clock.hpp"

#include <chrono>

#include "orvale-ingest/time/calendar.hpp"

namespace orvale::ingest {
namespace {

class WallClock final : public Clock {
 public:
  UtcSecond now() const override {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // Flooring the microsecond count puts an instant before the epoch in the earlier second: -0.5
    // s gives -1, not 0.
    return floor_div(std::chrono::duration_cast<std::chrono::microseconds>(since).count(), 1'000'000);
  }
};

}  // namespace

const Clock& wall_clock() noexcept {
  static const WallClock clock;
  return clock;
}

}  // namespace orvale::ingest
