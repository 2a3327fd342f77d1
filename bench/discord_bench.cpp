// A Discord data package at a real size: 1,000 direct and group channels holding 500,000 messages
// in an unpacked folder, imported whole (listing, detection, reading, finishing), with the peak
// resident memory the import adds beside its time.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "orvale-ingest/sources/chat_download/chat_download.hpp"
#include "peak_memory.hpp"

namespace {

using namespace orvale::ingest;
namespace fs = std::filesystem;

// Together with kMessagesPerChannel this gives 1,000 × 500 = 500,000 messages.
constexpr int kChannels = 1'000;
constexpr int kMessagesPerChannel = 500;

// Some entries stay as backslash escapes in the generated JSON, and one is a user mention, so the
// contents are not plain words only.
const char* const kWords[] = {"gg", "are", "you", "on", "tonight", "ok", "raid", "at", "nine", "lol", "nice",
                              "what", "time", "tomorrow", "\\u00e9t\\u00e9", "\\ud83d\\ude00", "<@123456789012345678>"};

// Builds 2 to 15 words from kWords, separated by spaces.
std::string words(std::mt19937_64& rng) {
  std::string text;
  const std::size_t n = 2 + rng() % 14;
  for (std::size_t w = 0; w < n; ++w) {
    if (w) text += ' ';
    text += kWords[rng() % std::size(kWords)];
  }
  return text;
}

fs::path make_package() {
  // The process id in the folder name keeps concurrent runs apart.
  const fs::path root = fs::temp_directory_path() / fmt::format("orvale-discord-bench-{}", ::getpid());
  std::mt19937_64 rng(29);
  fs::create_directories(root / "account");
  // The account id here is the first recipient in every channel.json written below.
  std::ofstream(root / "account" / "user.json")
      << R"({"id": 712345678901234567, "username": "me_user", "global_name": "Me", "email": "me@example.org"})";
  // The index object maps each channel id to its display name. It is filled during the loop and
  // written only after every channel exists.
  std::string index = "{";
  // The counter is pre-incremented for each message id, so message ids rise across all channels
  // without repeats.
  std::uint64_t snowflake = 1038200000000000000;
  for (int channel = 0; channel < kChannels; ++channel) {
    // Channel ids are consecutive from 800000000000000000, so the folder names are unique.
    const std::uint64_t id = 800000000000000000 + static_cast<std::uint64_t>(channel);
    // Channels 0, 5, 10, … are groups: 200 groups and 800 direct messages.
    const bool group = channel % 5 == 0;
    const fs::path folder = root / "messages" / fmt::format("c{}", id);
    fs::create_directories(folder);
    if (channel) index += ',';
    // channel % 10000 equals the channel for all 1,000 channels. For example, channel 7 becomes
    // "friend7#0007".
    index += group ? fmt::format(R"("{}": "Group {}")", id, channel)
                   : fmt::format(R"("{}": "Direct Message with friend{}#{:04}")", id, channel, channel % 10000);
    // The two shapes differ on purpose. Groups have a numeric type 3, a name and two other
    // recipients. Direct messages have the string type "DM" and one other recipient.
    std::ofstream(folder / "channel.json")
        << (group ? fmt::format(R"({{"id": "{}", "type": 3, "name": "Group {}", "recipients": [712345678901234567, {}, {}]}})", id,
                                channel, 600000000000000000 + channel, 600000000000001000 + channel)
                  : fmt::format(R"({{"id": "{}", "type": "DM", "recipients": [712345678901234567, {}]}})", id,
                                600000000000000000 + channel));
    std::string messages = "[";
    // Each channel restarts at the same second and advances by 0 to 3,599 seconds per message.
    std::int64_t at = 1600000000;
    for (int i = 0; i < kMessagesPerChannel; ++i) {
      at += static_cast<std::int64_t>(rng() % 3600);
      const std::time_t t = at;
      std::tm tm{};
      // gmtime_r converts to UTC, which matches the "+00:00" suffix added below.
      gmtime_r(&t, &tm);
      char stamp[40];
      // The result looks like "2020-09-13 12:26:40". The message line then appends six random
      // fraction digits and "+00:00".
      std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
      if (i) messages += ',';
      // About one message in 25 carries an attachment URL. The others carry an empty string.
      const std::string attachments =
          rng() % 25 == 0 ? fmt::format("https://cdn.discordapp.com/attachments/{}/{}/image{}.png", id, snowflake, i) : "";
      messages += fmt::format(R"({{"ID": {}, "Timestamp": "{}.{:06}+00:00", "Contents": "{}", "Attachments": "{}"}})", ++snowflake,
                              stamp, rng() % 1000000, words(rng), attachments);
    }
    messages += ']';
    std::ofstream(folder / "messages.json") << messages;
  }
  index += '}';
  // The index is written last, after all channel folders are complete.
  std::ofstream(root / "messages" / "index.json") << index;
  return root;
}

std::size_t folder_bytes(const fs::path& root) {
  std::size_t total = 0;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file()) total += e.file_size();
  }
  return total;
}

// Unlike the chat-download benchmarks, this one does its own loop so it can also reject a package
// detected as another app.
void BM_DiscordPackage1000Channels(benchmark::State& state) {
  const fs::path root = make_package();
  double peak = 0;
  std::size_t messages = 0;
  for (auto _ : state) {
    // Constructed first in the iteration, so the growth covers listing, detection and reading.
    const orvale::bench::PeakGrowth growth;
    auto imported = list_chat_download_folder(root);
    if (!imported) {
      state.SkipWithError(display_error_text(imported.error()).c_str());
      break;
    }
    // A read that succeeds but detects another app is also reported as an error, so a wrong
    // detection is not timed as a success.
    if (imported->app != ChatApp::discord) {
      state.SkipWithError("not read as a Discord package");
      break;
    }
    messages = 0;
    for (const auto& t : imported->threads) messages += t.messages.size();
    peak = std::max(peak, growth.bytes());
    benchmark::DoNotOptimize(imported);
  }
  // Measured before remove_all, which deletes the files it walks.
  state.counters["input_MB"] = static_cast<double>(folder_bytes(root)) / 1e6;
  fs::remove_all(root);
  state.counters["messages"] = static_cast<double>(messages);
  state.counters["peak_MiB"] = peak / (1024.0 * 1024.0);
}
// The package is built once and deleted after the loop, so a single iteration is run.
BENCHMARK(BM_DiscordPackage1000Channels)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
