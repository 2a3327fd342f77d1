#pragma once
// What the chat-download benchmarks share: random message words, scratch folders, and one timed
// import with the peak resident memory it adds.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "orvale-ingest/sources/chat_download/chat_download.hpp"
#include "peak_memory.hpp"

namespace orvale::bench {

namespace fs = std::filesystem;

// A few words as they stand in a JSON string (escapes included).
inline std::string message_words(std::mt19937_64& rng) {
  static const char* const kWords[] = {"hello", "are", "you", "coming", "tonight", "ok", "see", "you", "there", "love",
                                       "it", "what", "time", "tomorrow", "\\u00c3\\u00a9t\\u00c3\\u00a9",
                                       "\\u00f0\\u009f\\u0098\\u0080"};
  std::string text;
  const std::size_t n = 3 + rng() % 12;
  for (std::size_t w = 0; w < n; ++w) {
    if (w) text += ' ';
    text += kWords[rng() % std::size(kWords)];
  }
  return text;
}

inline fs::path scratch(const char* name) {
  return fs::temp_directory_path() / fmt::format("orvale-chatdl-bench-{}-{}", name, ::getpid());
}

inline std::size_t folder_bytes(const fs::path& root) {
  std::size_t total = 0;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file()) total += e.file_size();
  }
  return total;
}

// Times `import()` and removes `root` afterwards; counters: input size, messages read, peak growth.
template <class Import>
void run_import(benchmark::State& state, const fs::path& root, std::size_t bytes, Import&& import) {
  double peak_mib = 0;
  std::size_t messages = 0;
  for (auto _ : state) {
    PeakGrowth growth;
    auto imported = import();
    peak_mib = std::max(peak_mib, growth.bytes() / (1024.0 * 1024.0));
    if (!imported) {
      state.SkipWithError(ingest::display_error_text(imported.error()).c_str());
      break;
    }
    messages = 0;
    for (const auto& t : imported->threads) messages += t.messages.size();
    benchmark::DoNotOptimize(imported);
  }
  fs::remove_all(root);
  state.counters["input_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["messages"] = static_cast<double>(messages);
  state.counters["peak_MiB"] = peak_mib;
}

}  // namespace orvale::bench
