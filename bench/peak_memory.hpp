#pragma once
// Peak resident memory of this process, for the benchmarks that report it beside their time.
#include <fstream>
#include <string>

namespace orvale::bench {

// A field of /proc/self/status in kB: "VmRSS" the resident size now, "VmHWM" its peak since the
// last reset_peak().
inline long status_kb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  }
  return 0;
}

inline void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace orvale::bench
