// A WhatsApp export at the size of years of chatting: parsing a million-line chat text, and walking
// the central directory of a zip with twenty thousand media members. Beside the time, the parse
// reports the peak memory it adds and the memory its result keeps, against the text's size: as
// bytes allocated (counted by this program's own operator new) and as resident memory.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "orvale-ingest/sources/whatsapp/whatsapp.hpp"
#include "orvale-ingest/testing/zip_builder.hpp"
#include "peak_memory.hpp"

// Bytes allocated through operator new and not yet freed, and their peak since the last reset.
std::atomic<std::size_t> live_bytes{0};
std::atomic<std::size_t> peak_bytes{0};

void* operator new(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  const std::size_t live = live_bytes.fetch_add(::malloc_usable_size(p), std::memory_order_relaxed) + ::malloc_usable_size(p);
  if (live > peak_bytes.load(std::memory_order_relaxed)) peak_bytes.store(live, std::memory_order_relaxed);
  return p;
}

// GCC takes the pairing of this operator new with free for a mismatch; here they belong together.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  live_bytes.fetch_sub(::malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}
#pragma GCC diagnostic pop

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using namespace orvale::ingest;

// iPhone-style lines of about 60 bytes: mostly one-line texts, some continuation lines, media
// markers and edited or deleted messages, two people over several years.
std::string make_chat(std::size_t lines) {
  std::mt19937_64 rng(7);
  const char* words[] = {"hello", "are", "you", "coming", "tonight", "ok", "see", "you", "there", "\xF0\x9F\x98\x80",
                         "caf\xC3\xA9", "love", "it", "what", "time", "tomorrow"};
  const char* people[] = {"Ann Example", "Jo"};
  std::string text;
  text.reserve(lines * 64);
  std::int64_t minute = 0;
  for (std::size_t i = 0; i < lines; ++i) {
    if (i % 9 == 8) {  // a continuation line
      text += "and then we went to the other place, remember?\n";
      continue;
    }
    minute += static_cast<std::int64_t>(rng() % 30);
    const std::int64_t day = minute / 1440;
    const int month = static_cast<int>(day / 28 % 12) + 1;
    const int dom = static_cast<int>(day % 28) + 1;
    const int year = static_cast<int>(18 + day / 336);
    const int hour24 = static_cast<int>(minute / 60 % 24);
    const int hour12 = hour24 % 12 == 0 ? 12 : hour24 % 12;
    text += fmt::format("[{}/{}/{}, {}:{:02}:{:02} {}] {}: ", month, dom, year, hour12, minute % 60, rng() % 60,
                        hour24 < 12 ? "AM" : "PM", people[rng() % 2]);
    const auto kind = rng() % 50;
    if (kind == 0) {
      text += "\xE2\x80\x8Eimage omitted";
    } else if (kind == 1) {
      text += fmt::format("\xE2\x80\x8E<attached: {:08}-PHOTO-2023-01-01.jpg>", i);
    } else if (kind == 2) {
      text += "This message was deleted";
    } else {
      const std::size_t n = 3 + rng() % 6;
      for (std::size_t w = 0; w < n; ++w) {
        if (w) text += ' ';
        text += words[rng() % std::size(words)];
      }
      if (kind == 3) text += " <This message was edited>";
    }
    text += '\n';
  }
  return text;
}

using orvale::bench::reset_peak;
using orvale::bench::status_kib;

void BM_ParseWhatsAppChat(benchmark::State& state) {
  const std::string text = make_chat(static_cast<std::size_t>(state.range(0)));
  const WhatsAppParseOptions options{"Europe/Berlin", "Jo", false};
  std::size_t messages = 0;
  double peak_ratio = 0;
  double result_ratio = 0;
  double peak_rss_ratio = 0;
  const auto over_text = [&](double bytes) { return bytes / static_cast<double>(text.size()); };
  for (auto _ : state) {
    state.PauseTiming();
    reset_peak();
    const long rss_before = status_kib("VmRSS");
    const std::size_t before = live_bytes.load();
    peak_bytes.store(before);
    state.ResumeTiming();
    auto conversation = parse_whatsapp_chat(text, options);
    state.PauseTiming();
    if (!conversation) state.SkipWithError("parse failed");
    messages = conversation ? conversation->messages.size() : 0;
    benchmark::DoNotOptimize(conversation);
    peak_ratio = std::max(peak_ratio, over_text(static_cast<double>(peak_bytes.load() - before)));
    result_ratio = std::max(result_ratio, over_text(static_cast<double>(live_bytes.load() - before)));
    peak_rss_ratio = std::max(peak_rss_ratio, over_text(static_cast<double>(status_kib("VmHWM") - rss_before) * 1024));
    // Freeing a million messages is the caller's cost, not the parser's; the freed memory goes
    // back to the system so that the next round starts from the same place.
    conversation = std::unexpected(IngestError::EmptyConversation{});
    ::malloc_trim(0);
    state.ResumeTiming();
  }
  state.counters["messages"] = static_cast<double>(messages);
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
  // Peak of the bytes the parse had allocated, its result included, as a multiple of the text.
  state.counters["peak_x_text"] = peak_ratio;
  // What the returned conversation alone keeps, as a multiple of the text.
  state.counters["result_x_text"] = result_ratio;
  // The same peak as resident memory, which also holds what the allocator keeps of freed blocks.
  state.counters["peak_rss_x_text"] = peak_rss_ratio;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseWhatsAppChat)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Opening the zip, walking its central directory into the members map and reading the small chat
// text: all that a WhatsApp zip import costs before parsing.
void BM_ReadWhatsAppZip(benchmark::State& state) {
  const auto members = static_cast<std::size_t>(state.range(0));
  const auto path = std::filesystem::temp_directory_path() / fmt::format("orvale-bench-{}.zip", ::getpid());
  {
    std::vector<test::ZipMemberSpec> specs;
    specs.reserve(members + 1);
    specs.emplace_back("WhatsApp Chat - Ann/_chat.txt", make_chat(200));
    for (std::size_t i = 0; i < members; ++i) {
      specs.emplace_back(fmt::format("WhatsApp Chat - Ann/{:08}-PHOTO-2023-01-01-10-00-00.jpg", i),
                         std::string(64 + i % 64, 'x'), std::nullopt, false, false);
    }
    test::write_zip(path, specs);
  }
  for (auto _ : state) {
    auto file = zip::open_file(path);
    auto chat = read_whatsapp_zip(std::move(*file), path);
    if (!chat || chat->members.size() != members + 1) state.SkipWithError("zip read failed");
    benchmark::DoNotOptimize(chat);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadWhatsAppZip)->Arg(20'000)->Unit(benchmark::kMillisecond);

}  // namespace
