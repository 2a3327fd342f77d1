// Stable sort of a conversation's messages by time, at the size of years of history.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "orvale-ingest/model/message.hpp"
#include "orvale-ingest/order/model_order.hpp"

namespace {

using orvale::ingest::Message;

std::vector<Message> generated_messages(std::size_t count, bool shuffled) {
  std::mt19937_64 rng(42);
  std::vector<Message> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    Message& m = out[i];
    m.source_id = "whatsapp:" + std::to_string(i);
    m.sender = i % 2;
    // Many messages share a second, as real chats do, so ties matter.
    m.sent_at = 1'500'000'000 + static_cast<std::int64_t>(i / 3) * 7;
    m.text = "message text of ordinary length number " + std::to_string(i);
  }
  if (shuffled) std::shuffle(out.begin(), out.end(), rng);
  return out;
}

void BM_SortMessagesByTime(benchmark::State& state) {
  const auto input = generated_messages(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
  std::vector<Message> messages;
  for (auto _ : state) {
    state.PauseTiming();
    messages = input;  // copied and released outside the timing
    state.ResumeTiming();
    orvale::ingest::sort_messages_by_time(messages);
    benchmark::DoNotOptimize(messages.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortMessagesByTime)->Args({1'000'000, 1})->Args({1'000'000, 0})->Unit(benchmark::kMillisecond);

}  // namespace
