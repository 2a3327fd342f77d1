// The period statistics of long conversations: three years of a two-person chat scored against the
// built-in lexicons, a million messages with their scores given, and a large group whose one bogus
// date lies in year 1 (tens of thousands of months of 256 people).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "orvale-ingest/time/export_time.hpp"
#include "orvale-ingest/timeline/periods.hpp"
#include "peak_memory.hpp"

namespace {

using namespace orvale::ingest;

constexpr UtcSecond kStart = 1640995200;  // 2022-01-01

struct Chat {
  std::vector<RequestParticipant> participants;
  std::vector<RequestMessage> messages;
};

// Bursts of quick exchanges, silences of minutes to days between them.
Chat generated_chat(std::size_t count, std::size_t people, std::int64_t span_seconds) {
  static const char* words[] = {"i",     "you",   "love", "the",   "good", "morning", "night", "what", "was",
                                "today", "think", "we",   "never", "sorry", "thanks", "haha", "sad",  "happy",
                                "work",  "dinner", "tomorrow", "really", "not", "so"};
  std::mt19937 random(5);
  Chat chat;
  for (std::size_t j = 0; j < people; ++j) chat.participants.push_back({fmt::format("p{}", j)});
  // Mostly quick exchanges, some pauses, and long silences as long as the span asks (hours at least).
  const std::int64_t mean_step = span_seconds / static_cast<std::int64_t>(count);
  const auto long_silence = static_cast<unsigned>(std::max<std::int64_t>(3600, (mean_step - 25 - 108) * 200 / 3));
  UtcSecond at = kStart;
  for (std::size_t i = 0; i < count; ++i) {
    RequestMessage m;
    const int n = 2 + static_cast<int>(random() % 12);
    for (int k = 0; k < n; ++k) {
      if (k > 0) m.text += ' ';
      m.text += words[random() % std::size(words)];
    }
    if (random() % 5 == 0) m.text += '?';
    m.sender_participant_id = chat.participants[random() % people].participant_id;
    m.sent_at = format_utc_seconds(at);
    chat.messages.push_back(std::move(m));
    const unsigned roll = random() % 100;
    at += roll < 85 ? random() % 60 : roll < 97 ? random() % 1800 : random() % long_silence;
  }
  return chat;
}

TimeZone berlin() { return *find_time_zone("Europe/Berlin"); }

// `compute_periods` in every iteration: the time, and the peak memory (its growth over the call and
// the process's peak since the call began). Without `scores` the messages are scored in the call.
void run_periods(benchmark::State& state, const Chat& chat, const std::vector<MessageScores>* scores, SourceKind source) {
  const TimeZone zone = berlin();
  (void)lexicon_tone("warm up", MessageKind::text);
  double peak = 0;
  double peak_rss = 0;
  std::size_t periods = 0;
  for (auto _ : state) {
    orvale::bench::PeakGrowth growth;
    ConversationStats stats;
    if (scores) {
      compute_periods(stats, source, chat.participants, chat.messages, *scores, zone, zone.name());
    } else {
      compute_periods(stats, source, chat.participants, chat.messages, zone, zone.name());
    }
    periods = stats.periods.size();
    peak = std::max(peak, growth.bytes());
    peak_rss = std::max(peak_rss, static_cast<double>(orvale::bench::status_kib("VmHWM")) * 1024.0);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * chat.messages.size()));
  state.counters["periods"] = static_cast<double>(periods);
  state.counters["peak_growth_mb"] = peak / 1e6;
  state.counters["peak_rss_mb"] = peak_rss / 1e6;
}

void BM_ComputePeriodsWithScoring(benchmark::State& state) {
  run_periods(state, generated_chat(200000, 2, 3 * 365 * 86400), nullptr, SourceKind::whatsapp);
}
BENCHMARK(BM_ComputePeriodsWithScoring)->Unit(benchmark::kMillisecond);

void BM_ComputePeriodsGivenScores(benchmark::State& state) {
  const Chat chat = generated_chat(1000000, 2, 3 * 365 * 86400);
  const std::vector<MessageScores> scores = score_messages(chat.messages);
  run_periods(state, chat, &scores, SourceKind::whatsapp);
}
BENCHMARK(BM_ComputePeriodsGivenScores)->Unit(benchmark::kMillisecond);

void BM_LargeGroupFromYearOne(benchmark::State& state) {
  Chat chat = generated_chat(20000, 256, 365 * 86400);
  for (std::size_t i = 0; i < chat.messages.size(); ++i) {
    chat.messages[i].sent_at = format_utc_seconds(1704067200 + static_cast<std::int64_t>(i) * 1500);  // 2024
  }
  for (std::size_t j = 0; j < 256; ++j) {
    RequestMessage early = chat.messages[j];
    early.sent_at = format_utc_seconds(*parse_export_time("0001-01-01T00:00:00Z") + static_cast<std::int64_t>(j) * 60);
    early.sender_participant_id = chat.participants[j].participant_id;
    chat.messages.insert(chat.messages.begin() + static_cast<std::ptrdiff_t>(j), early);
  }
  const std::vector<MessageScores> scores = score_messages(chat.messages);
  run_periods(state, chat, &scores, SourceKind::telegram);
}
BENCHMARK(BM_LargeGroupFromYearOne)->Unit(benchmark::kMillisecond);

}  // namespace
