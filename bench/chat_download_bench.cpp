// Chat downloads at real sizes: 300 MB of Messenger message files in an unpacked folder, and a
// 300 MB Telegram "result.json" chosen as a loose file. Each import is timed whole (listing,
// detection, reading, finishing), with the peak resident memory it adds beside it.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "orvale-ingest/sources/chat_download/chat_download.hpp"

namespace {

using namespace orvale::ingest;
namespace fs = std::filesystem;

constexpr std::size_t kTargetBytes = 300'000'000;

long status_kb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(line.find(':') + 1));
  }
  return 0;
}
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

const char* const kWords[] = {"hello", "are", "you", "coming", "tonight", "ok", "see", "you", "there", "love", "it",
                              "what", "time", "tomorrow", "\\u00c3\\u00a9t\\u00c3\\u00a9", "\\u00f0\\u009f\\u0098\\u0080"};

std::string words(std::mt19937_64& rng) {
  std::string text;
  const std::size_t n = 3 + rng() % 12;
  for (std::size_t w = 0; w < n; ++w) {
    if (w) text += ' ';
    text += kWords[rng() % std::size(kWords)];
  }
  return text;
}

fs::path scratch(const char* name) {
  return fs::temp_directory_path() / fmt::format("orvale-chatdl-bench-{}-{}", name, ::getpid());
}

// Two hundred conversations of message files of about 1.5 MB each, the way Messenger writes them.
fs::path make_messenger(std::size_t target) {
  const fs::path root = scratch("messenger");
  std::mt19937_64 rng(11);
  std::size_t written = 0;
  for (int thread = 0; written < target; ++thread) {
    const fs::path folder = root / "your_facebook_activity" / "messages" / "inbox" / fmt::format("friend{}_{}", thread, 1000 + thread);
    fs::create_directories(folder);
    for (int file = 1; file <= 3 && written < target; ++file) {
      std::string text = fmt::format(R"({{"participants":[{{"name":"Friend {}"}},{{"name":"Me Myself"}}],"messages":[)", thread);
      std::int64_t ms = 1600000000000 - static_cast<std::int64_t>(file) * 10'000'000'000;
      for (int i = 0; i < 10'000; ++i) {
        ms -= static_cast<std::int64_t>(rng() % 600'000);
        if (i) text += ',';
        const bool mine = rng() % 2;
        text += fmt::format(R"({{"sender_name":"{}","timestamp_ms":{},"content":"{}")",
                            mine ? "Me Myself" : fmt::format("Friend {}", thread), ms, words(rng));
        if (rng() % 40 == 0) text += R"(,"photos":[{"uri":"messages/photos/1.jpg","creation_timestamp":1600000000}])";
        if (rng() % 200 == 0) text += R"(,"is_unsent":true)";
        text += R"(,"is_geoblocked_for_viewer":false})";
      }
      text += fmt::format(R"(],"title":"Friend {}","is_still_participant":true,"thread_path":"inbox/friend{}_{}"}})",
                          thread, thread, 1000 + thread);
      std::ofstream(folder / fmt::format("message_{}.json", file), std::ios::binary) << text;
      written += text.size();
    }
  }
  return root;
}

// One account export: chats of 20,000 messages each with entity texts, photos and files.
fs::path make_telegram(std::size_t target) {
  const fs::path root = scratch("telegram");
  fs::create_directories(root);
  const fs::path path = root / "result.json";
  std::FILE* out = std::fopen(path.c_str(), "wb");
  std::mt19937_64 rng(13);
  std::size_t written = 0;
  auto put = [&](const std::string& s) {
    std::fwrite(s.data(), 1, s.size(), out);
    written += s.size();
  };
  put(R"({"about":"x","personal_information":{"user_id":1,"first_name":"Me"},"chats":{"about":"x","list":[)");
  for (int chat = 0; written < target; ++chat) {
    if (chat) put(",");
    put(fmt::format(R"({{"name":"Friend {}","type":"personal_chat","id":{},"messages":[)", chat, 1000 + chat));
    std::int64_t at = 1500000000;
    for (int i = 0; i < 20'000; ++i) {
      at += static_cast<std::int64_t>(rng() % 600);
      const bool mine = rng() % 2;
      std::string m = fmt::format(
          R"({{"id":{},"type":"message","date":"2020-01-01T00:00:00","date_unixtime":"{}","from":"{}","from_id":"user{}",)",
          i + 1, at, mine ? "Me" : "Friend", mine ? 1 : 1000 + chat);
      if (rng() % 10 == 0) {
        m += fmt::format(R"("text":["{} ",{{"type":"link","text":"https://example.org/{}"}}],)", words(rng), i);
      } else {
        m += fmt::format(R"("text":"{}",)", words(rng));
      }
      if (rng() % 30 == 0) m += R"("photo":"photos/p.jpg","width":800,"height":600,)";
      m += fmt::format(R"("text_entities":[{{"type":"plain","text":"x"}}]}})");
      if (i) put(",");
      put(m);
    }
    put("]}");
  }
  put("]}}");
  std::fclose(out);
  return root;
}

template <class Import> void run_import(benchmark::State& state, const fs::path& root, std::size_t bytes, Import&& import) {
  double peak_mb = 0;
  std::size_t messages = 0;
  for (auto _ : state) {
    const long before = status_kb("VmRSS");
    reset_peak();
    auto imported = import();
    const long peak = status_kb("VmHWM");
    if (!imported) {
      state.SkipWithError(display_error_text(imported.error()).c_str());
      break;
    }
    messages = 0;
    for (const auto& t : imported->threads) messages += t.messages.size();
    peak_mb = std::max(peak_mb, static_cast<double>(peak - before) / 1024.0);
    benchmark::DoNotOptimize(imported);
  }
  fs::remove_all(root);
  state.counters["input_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["messages"] = static_cast<double>(messages);
  state.counters["peak_MiB"] = peak_mb;
}

std::size_t folder_bytes(const fs::path& root) {
  std::size_t total = 0;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file()) total += e.file_size();
  }
  return total;
}

void BM_MessengerFolder300MB(benchmark::State& state) {
  const fs::path root = make_messenger(kTargetBytes);
  run_import(state, root, folder_bytes(root), [&] { return list_chat_download_folder(root); });
}
BENCHMARK(BM_MessengerFolder300MB)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TelegramResult300MB(benchmark::State& state) {
  const fs::path root = make_telegram(kTargetBytes);
  const fs::path path = root / "result.json";
  run_import(state, root, fs::file_size(path), [&] {
    auto file = zip::open_file(path);
    return open_chat_download("result.json", std::move(*file));
  });
}
BENCHMARK(BM_TelegramResult300MB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
