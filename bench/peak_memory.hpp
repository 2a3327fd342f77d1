#pragma once
// Peak resident memory of this process, read from /proc, so that a benchmark can report what one
// call added beside its time.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orvale::bench {

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
inline long status_kib(const char* field) {
  long value = 0;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f)) {
      if (std::strncmp(line, field, n) == 0 && line[n] == ':') value = std::atol(line + n + 1);
    }
    std::fclose(f);
  }
  return value;
}

// Resets the peak to the current resident size.
inline void reset_peak() {
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

// How far the peak rose above the resident size at construction, in bytes.
class PeakGrowth {
 public:
  PeakGrowth() {
    reset_peak();
    before_ = status_kib("VmRSS");
  }
  double bytes() const { return static_cast<double>(status_kib("VmHWM") - before_) * 1024.0; }

 private:
  long before_ = 0;
};

}  // namespace orvale::bench
