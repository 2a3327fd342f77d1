#pragma once
#include <exception>
#include <expected>
#include <mutex>
#include <type_traits>

namespace orvale::ingest {

// A mutex that remembers an abandoned critical section. A body that ends with an exception leaves
// its data possibly half-changed, so from then on every section refuses to run and answers the
// owner's "poisoned" error. Ordinary errors returned by a body do not poison.
class PoisonableLock {
 public:
  // Runs `body` (returning std::expected<T, E>) while holding the lock; `poisoned()` gives the E to
  // answer when the lock is poisoned or becomes poisoned by this call.
  template <class Body, class Poisoned>
  auto run(Body&& body, Poisoned&& poisoned) -> std::invoke_result_t<Body> {
    std::lock_guard guard(mutex_);
    if (poisoned_) return std::unexpected(poisoned());
    try {
      return body();
    } catch (...) {
      poisoned_ = true;
      return std::unexpected(poisoned());
    }
  }

  bool is_poisoned() const {
    std::lock_guard guard(mutex_);
    return poisoned_;
  }

 private:
  mutable std::mutex mutex_;
  bool poisoned_ = false;
};

}  // namespace orvale::ingest
