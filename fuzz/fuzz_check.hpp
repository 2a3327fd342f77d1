#pragma once
#include <cstdlib>

namespace orvale::fuzz {

// A broken promise stops the run at once, so that libFuzzer keeps the input that broke it.
inline void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace orvale::fuzz
