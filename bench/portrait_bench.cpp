// Removal of repeated own texts over a portrait's worth of long messages: own texts of 25 to 80
// words spread over 20 conversations of several sources, one in ten a copy of an earlier text (half
// exact, half with one word changed), beside as many short messages of the other person.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "orvale-ingest/portrait/duplicates.hpp"
#include "peak_memory.hpp"

namespace {

using namespace orvale::ingest;

std::vector<Conversation> make_conversations(std::size_t own_messages) {
  constexpr std::size_t kConversations = 20;
  const SourceKind sources[] = {SourceKind::journal, SourceKind::document, SourceKind::whatsapp, SourceKind::sms,
                                SourceKind::imessage};
  std::vector<Conversation> list(kConversations);
  for (std::size_t c = 0; c < kConversations; ++c) {
    list[c].source = sources[c % std::size(sources)];
    list[c].participants.resize(2);
    list[c].participants[0].is_self = true;
  }
  std::mt19937 random(7);
  std::vector<std::string> texts;
  texts.reserve(own_messages);
  for (std::size_t i = 0; i < own_messages; ++i) {
    std::string text;
    if (i >= 10 && i % 10 == 0) {
      text = texts[random() % texts.size()];
      if (i % 20 == 0) text.insert(text.size() / 2, " changed ");
    } else {
      const std::size_t words = 25 + random() % 56;
      for (std::size_t w = 0; w < words; ++w) {
        if (w) text += ' ';
        text += "word" + std::to_string(random() % 5000);
      }
    }
    texts.push_back(text);
    Conversation& conversation = list[random() % kConversations];
    Message own;
    own.sent_at = static_cast<UtcSecond>(1'600'000'000 + i * 60);
    own.text = std::move(text);
    conversation.messages.push_back(std::move(own));
    Message other;
    other.sender = 1;
    other.sent_at = static_cast<UtcSecond>(1'600'000'030 + i * 60);
    other.text = "ok see you then";
    conversation.messages.push_back(std::move(other));
  }
  return list;
}

void BM_RemoveDuplicateMessages(benchmark::State& state) {
  const auto original = make_conversations(static_cast<std::size_t>(state.range(0)));
  double added = 0;
  std::uint64_t removed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto list = original;
    state.ResumeTiming();
    const orvale::bench::PeakGrowth growth;
    removed = remove_duplicate_messages(list, 12);
    added = std::max(added, growth.bytes());
    benchmark::DoNotOptimize(list);
  }
  state.counters["removed"] = static_cast<double>(removed);
  state.counters["peak_added_bytes"] = added;
}
BENCHMARK(BM_RemoveDuplicateMessages)->Arg(20'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
