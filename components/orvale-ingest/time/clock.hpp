#pragma once
// The present instant, behind a seam so that tests never depend on the real date.
#include <atomic>

#include "orvale-ingest/base/utc_second.hpp"

namespace orvale::ingest {

class Clock {
 public:
  virtual ~Clock() = default;
  // Whole seconds since the Unix epoch, UTC (an instant inside a second counts as that second).
  virtual UtcSecond now() const = 0;
};

// The machine's clock.
const Clock& wall_clock() noexcept;

// A clock that stands where it is set.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(UtcSecond at) noexcept : at_(at) {}
  UtcSecond now() const override { return at_.load(std::memory_order_relaxed); }
  void set(UtcSecond at) noexcept { at_.store(at, std::memory_order_relaxed); }

 private:
  std::atomic<UtcSecond> at_;
};

}  // namespace orvale::ingest
