// Writing and reading back a million messages: the codec's throughput in both directions.
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "orvale-ingest/model/message.hpp"

namespace {

using namespace orvale::ingest;

std::vector<Message> make_messages(std::size_t n) {
  std::mt19937_64 rng(42);
  const char* words[] = {"hello", "are", "you", "coming", "tonight", "ok", "see", "you", "there", "\xF0\x9F\x98\x80",
                         "caf\xC3\xA9", "\"quoted\"", "line\nbreak"};
  std::vector<Message> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    Message m;
    m.source_id = "p:" + std::to_string(1000000 + i);
    m.sender = rng() % 2;
    m.sent_at = 1500000000 + static_cast<std::int64_t>(i) * 37;
    const std::size_t len = 3 + rng() % 15;
    for (std::size_t w = 0; w < len; ++w) {
      if (w) m.text += ' ';
      m.text += words[rng() % std::size(words)];
    }
    m.kind = (i % 20 == 0) ? MessageKind::image : MessageKind::text;
    if (m.kind == MessageKind::image) m.attachment = "IMG_" + std::to_string(i) + ".jpg";
    out.push_back(std::move(m));
  }
  return out;
}

void write_into(std::string& out, const std::vector<Message>& messages) {
  out.clear();
  json::Writer w(out);
  json::codec_of<std::vector<Message>>::write(w, messages);
}

std::string write_all(const std::vector<Message>& messages) {
  std::string out;
  write_into(out, messages);
  return out;
}

// The output buffer is reused, as a writer of many files would: this measures the codec, not the
// kernel's first touch of fresh pages.
void BM_WriteMessages(benchmark::State& state) {
  const auto messages = make_messages(static_cast<std::size_t>(state.range(0)));
  std::string out;
  std::size_t bytes = 0;
  for (auto _ : state) {
    write_into(out, messages);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// As with writing, the list read into is reused, so the figure is the codec's and not the kernel's
// first touch of a fresh 224 MB of records.
void BM_ReadMessages(benchmark::State& state) {
  const std::string text = write_all(make_messages(static_cast<std::size_t>(state.range(0))));
  std::vector<Message> back;
  for (auto _ : state) {
    json::TextReader rd(text);
    if (!json::codec_of<std::vector<Message>>::read(rd, back)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(back.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
}

// Into a fresh list each time: what a one-off read of a large file costs on this machine.
void BM_ReadMessagesFresh(benchmark::State& state) {
  const std::string text = write_all(make_messages(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) {
    auto back = json::from_json<std::vector<Message>>(text);
    if (!back) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(back->data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
}

void BM_ReadMessagesFromTree(benchmark::State& state) {
  const std::string text = write_all(make_messages(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) {
    json::TextReader rd(text);
    json::ContentTree tree;
    auto root = tree.parse_value(rd);
    auto back = json::from_content<std::vector<Message>>(tree.ref(*root));
    if (!back) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(back->data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
}

BENCHMARK(BM_WriteMessages)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadMessages)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadMessagesFresh)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadMessagesFromTree)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
