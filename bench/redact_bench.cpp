// Redaction over chat: generated messages with about 1 % personal data, one thread and eight, a
// 200,000-message conversation, and hostile messages at the 20,000-code-point cap.
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "orvale-ingest/redact/redact.hpp"
#include "peak_memory.hpp"

namespace {

using namespace orvale::ingest;

// Plain chat words mixed with times, prices, dates, a digit run, a link and street words, so the
// redactor meets digits, separators and cue words in text that holds no personal data.
constexpr const char* kWords[] = {
    "the", "and", "you", "are", "coming", "tonight", "don't", "can\u2019t", "caf\u00E9", "Sarah", "Tom", "at",
    "12:30", "3.14", "$45.99", "2024-05-12", "14/02/2025", "ok", "see", "there", "really", "what", "time", "is",
    "it", "\U0001F600", "(maybe)", "lol", "haha", "on", "in", "meet", "train", "7", "room", "12", "order", "123456",
    "https://www.bbc.co.uk/news", "pin", "code", "account", "id", "St", "Street", "Main",
};

constexpr const char* kPersonal[] = {
    "ann.lee@gmail.com", "(415) 555-0132", "+44 20 7946 0958", "4111 1111 1111 1111", "123-45-6789",
    "https://zoom.us/j/98765432101?pwd=abc", "password: Tr0ub4dor&3", "221B Baker Street", "SW1A 1AA",
    "GB82 WEST 1234 5698 7654 32",
};

// Messages of 1 to 25 words; one in a hundred carries a piece of personal data.
std::vector<std::string> chat(std::size_t count) {
  std::mt19937_64 rng(11);
  std::vector<std::string> messages;
  messages.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string m;
    // Gives 1 to 18 words; after the first word, one gap in twelve is a comma and space.
    const std::size_t words = 1 + rng() % 18;
    for (std::size_t w = 0; w < words; ++w) {
      if (w) m += rng() % 12 == 0 ? ", " : " ";
      m += kWords[rng() % std::size(kWords)];
    }
    // About one message in a hundred, so roughly 2,000 of 200,000, gets one kPersonal item
    // appended after a space.
    if (rng() % 100 == 0) m += std::string(" ") + kPersonal[rng() % std::size(kPersonal)];
    messages.push_back(std::move(m));
  }
  return messages;
}

std::size_t total_bytes(const std::vector<std::string>& messages) {
  std::size_t n = 0;
  for (const auto& m : messages) n += m.size();
  return n;
}

const std::vector<std::string>& conversation() {
  // Built on the first call and kept, so generating 200,000 messages stays outside every timing
  // and all eight threads share one read-only vector; static initialisation is thread-safe.
  static const std::vector<std::string> messages = chat(200000);
  return messages;
}

// Every thread redacts the whole conversation; throughput is per thread, in real time.
void BM_RedactChat(benchmark::State& state) {
  const auto& messages = conversation();
  // One call before PeakGrowth starts and before the timed loop, so whatever a first call sets up
  // counts in neither.
  redact_text("warm up", "US");
  orvale::bench::PeakGrowth peak;
  std::size_t hits = 0;
  for (auto _ : state) {
    // Summing hit counts and handing the sum to DoNotOptimize keeps the calls from being dropped.
    for (const auto& m : messages) hits += redact_text(m, "US").hits.size();
  }
  benchmark::DoNotOptimize(hits);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total_bytes(messages)));
  // Google Benchmark sums counters over threads, so only thread 0 sets them; otherwise the
  // eight-thread row would report eight times the size.
  if (state.thread_index() == 0) {
    state.counters["messages"] = static_cast<double>(messages.size());
    state.counters["mb"] = static_cast<double>(total_bytes(messages)) / 1e6;
    state.counters["peak_growth_mb"] = peak.bytes() / 1e6;
  }
}
BENCHMARK(BM_RedactChat)->Unit(benchmark::kMillisecond)->UseRealTime()->Threads(1)->Threads(8);

std::string repeat(std::string_view unit) {
  std::string text;
  while (text.size() + unit.size() <= 20000) text += unit;
  return text;
}

// Hostile messages at the cap: digit runs, separators, dates, "@", links, cue words.
void BM_RedactAdversarial(benchmark::State& state) {
  static const std::vector<std::string> texts = {
      repeat("1 "), repeat("1-"), repeat("1"), repeat("12.12.12 "), repeat("2024-01-01-"), repeat("AB12 "),
      repeat("a@"), "a@" + repeat("b.") + "cc", repeat("x@y.zz"), repeat("http://"), repeat("www."),
      repeat("(1)"), repeat("+1"), repeat("1 Aaaa "), repeat("password "), repeat("id 1 "), repeat("ab dot "),
      repeat("a dot b at c dot "), repeat("12 Main "), repeat("$1,299.99 "), repeat("10:30 "),
  };
  // DenseRange(0, 20) yields exactly the 21 indices of the 21 texts above; a new text needs the
  // range widened.
  const std::string& text = texts[static_cast<std::size_t>(state.range(0))];
  orvale::bench::PeakGrowth peak;
  for (auto _ : state) benchmark::DoNotOptimize(redact_text(text, "US"));
  state.SetLabel(text.substr(0, 12));
  state.counters["peak_growth_mb"] = peak.bytes() / 1e6;
}
BENCHMARK(BM_RedactAdversarial)->DenseRange(0, 20)->Unit(benchmark::kMillisecond);

}  // namespace
