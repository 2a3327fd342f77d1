// Parsing a stored source that embeds a 200,000-message conversation (about 40 MB of text):
// time per parse, and the peak resident memory the parse adds, against the text's size.
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "peak_memory.hpp"

#include "orvale-ingest/model/stored_source.hpp"

namespace {

using namespace orvale::ingest;

std::string make_stored_source(std::size_t messages) {
  std::mt19937_64 rng(7);
  // Includes a four-byte emoji, an accented word, quotes and a newline, which the JSON text has to
  // escape.
  const char* words[] = {"hello", "are", "you", "coming", "tonight", "ok", "see", "you", "there", "\xF0\x9F\x98\x80",
                         "caf\xC3\xA9", "\"quoted\"", "line\nbreak", "what", "a", "day", "it", "has", "been"};
  Conversation c;
  c.source = SourceKind::whatsapp;
  c.participants = {Person{true, {Handle::me()}, std::nullopt, false}, Person{false, {Handle::raw("+15551234567")}, "Ann", false}};
  c.messages.reserve(messages);
  for (std::size_t i = 0; i < messages; ++i) {
    Message m;
    m.source_id = "wa:" + std::to_string(i);
    m.sender = rng() % 2;
    // 41 seconds apart, so times rise strictly and never tie.
    m.sent_at = 1500000000 + static_cast<std::int64_t>(i) * 41;
    // 8 to 37 words per message.
    const std::size_t len = 8 + rng() % 30;
    for (std::size_t w = 0; w < len; ++w) {
      if (w) m.text += ' ';
      m.text += words[rng() % std::size(words)];
    }
    c.messages.push_back(std::move(m));
  }
  return serialize_stored_source(StoredImport{std::move(c), std::nullopt});
}

void BM_ParseStoredSource(benchmark::State& state) {
  const std::string text = make_stored_source(static_cast<std::size_t>(state.range(0)));
  double peak_ratio = 0;
  for (auto _ : state) {
    const orvale::bench::PeakGrowth growth;
    auto source = parse_stored_source_json(text);
    if (!source) state.SkipWithError("parse failed");
    // Keeps the largest growth-to-text ratio over the three iterations: 80 MB of growth on 40 MB
    // of text gives 2.0.
    peak_ratio = std::max(peak_ratio, growth.bytes() / static_cast<double>(text.size()));
    benchmark::DoNotOptimize(source);
  }
  state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["peak_over_text"] = peak_ratio;
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
}

BENCHMARK(BM_ParseStoredSource)->Arg(200'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
