// Workspace downloads at real sizes: a Slack export of 500,000 messages in 2,000 day files
// (an unpacked folder), and a Teams "messages.json" whose one busy thread holds 100,000 messages
// without ids (each needs the next free "m.N"). Each import is timed whole (listing, detection,
// reading, finishing), with the peak resident memory it adds beside it.

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "chat_download_support.hpp"
#include "orvale-ingest/sources/chat_download/chat_download.hpp"

namespace {

using namespace orvale::ingest;
namespace fs = std::filesystem;

using orvale::bench::folder_bytes;
using orvale::bench::message_words;
using orvale::bench::run_import;
using orvale::bench::scratch;

// 100 channels × 20 days × 250 messages gives 500,000 messages in 2,000 day files.
constexpr int kSlackChannels = 100;
constexpr int kSlackDays = 20;
constexpr int kSlackMessagesPerDay = 250;
constexpr int kSlackUsers = 300;

// 100 channels of 20 day files of 250 messages each, with mentions, links, files and joins.
fs::path make_slack() {
  const fs::path root = scratch("slack") / "export";
  fs::create_directories(root);
  std::mt19937_64 rng(17);
  std::string users = "[";
  for (int u = 0; u < kSlackUsers; ++u) {
    // Ids are "U" plus eight zero-padded digits, e.g. user 7 is "U00000007"; the leading comma is
    // skipped only for the first entry.
    users += fmt::format(R"({}{{"id":"U{:08}","name":"user{}","profile":{{"real_name":"User {}","display_name":"u{}"}}}})",
                         u ? "," : "", u, u, u, u);
  }
  // The bot is appended after the loop with a leading comma, which is valid because kSlackUsers is
  // above zero.
  users += R"(,{"id":"B00000001","name":"ci","is_bot":true}])";
  std::ofstream(root / "users.json", std::ios::binary) << users;
  std::string channels = "[";
  for (int c = 0; c < kSlackChannels; ++c) {
    channels += fmt::format(R"({}{{"id":"C{:08}","name":"channel-{}","members":[)", c ? "," : "", c, c);
    // Each channel lists 20 users starting at c * 7, wrapping at 300, then the bot.
    for (int m = 0; m < 20; ++m) channels += fmt::format(R"({}"U{:08}")", m ? "," : "", (c * 7 + m) % kSlackUsers);
    channels += R"(,"B00000001"]})";
  }
  channels += "]";
  std::ofstream(root / "channels.json", std::ios::binary) << channels;
  for (const char* list : {"groups.json", "mpims.json", "dms.json"}) std::ofstream(root / list) << "[]";

  // One clock for all channels, advancing 1 to 30 seconds per message, so timestamps rise across
  // the whole export.
  std::int64_t ts = 1600000000;
  for (int c = 0; c < kSlackChannels; ++c) {
    const fs::path folder = root / fmt::format("channel-{}", c);
    fs::create_directories(folder);
    for (int d = 0; d < kSlackDays; ++d) {
      std::string day = "[";
      for (int i = 0; i < kSlackMessagesPerDay; ++i) {
        ts += 1 + static_cast<std::int64_t>(rng() % 30);
        const auto user = fmt::format("U{:08}", rng() % kSlackUsers);
        std::string text = message_words(rng);
        if (rng() % 8 == 0) text = fmt::format("<@U{:08}> {}", rng() % kSlackUsers, text);
        if (rng() % 20 == 0) text += " <https://example.org/page|the page>";
        if (rng() % 50 == 0) text += " <!here>";
        // "ts" is seconds, a dot and six random microsecond digits; client_msg_id is 16 hex digits
        // from one draw.
        day += fmt::format(R"({}{{"client_msg_id":"{:016x}","type":"message","text":"{}","user":"{}","ts":"{}.{:06}","team":"T1")",
                           i ? "," : "", rng(), text, user, ts, rng() % 1'000'000);
        if (rng() % 25 == 0) day += R"(,"files":[{"mimetype":"image/png","name":"shot.png"}])";
        if (rng() % 30 == 0) day += R"(,"edited":{"user":"U1","ts":"1.0"})";
        if (rng() % 100 == 0) day += R"(,"subtype":"channel_join")";
        day += R"(,"blocks":[{"type":"rich_text","block_id":"x","elements":[]}]})";
      }
      day += "]";
      // With 20 days, d / 28 is always 0, so every file falls in January: d = 5 gives
      // "2021-01-06.json".
      std::ofstream(folder / fmt::format("2021-{:02}-{:02}.json", 1 + d / 28, 1 + d % 28), std::ios::binary) << day;
    }
  }
  // Returns the folder above "export", the scratch root that is listed.
  return root.parent_path();
}

constexpr int kTeamsMessages = 100'000;

// One group thread of 100,000 messages without ids, with mentions, quotes and markup, and a few
// small direct conversations.
fs::path make_teams() {
  const fs::path root = scratch("teams");
  fs::create_directories(root);
  const fs::path path = root / "messages.json";
  std::FILE* out = std::fopen(path.c_str(), "wb");
  std::mt19937_64 rng(19);
  auto put = [&](const std::string& s) { std::fwrite(s.data(), 1, s.size(), out); };
  // Starts with a UTF-8 byte-order mark; put writes raw bytes, so nothing is added between pieces.
  put("\xEF\xBB\xBF{\"userId\":\"8:live:me\",\"exportDate\":\"2024-01-01T00:00:00Z\",\"conversations\":[");
  // "members" is a JSON string holding an escaped JSON array, not an array.
  put(R"({"id":"19:busy@thread.v2","displayName":"Busy","threadProperties":{"topic":"Busy","members":"[\"8:live:me\",\"8:live:a\",\"8:live:b\"]"},"MessageList":[)");
  std::int64_t at = 1700000000;
  for (int i = 0; i < kTeamsMessages; ++i) {
    // Time advances 1 to 60 seconds per message; gmtime_r turns it into the UTC fields of
    // "originalarrivaltime", with random milliseconds.
    at += 1 + static_cast<std::int64_t>(rng() % 60);
    const int who = static_cast<int>(rng() % 3);
    const char* from = who == 0 ? "8:live:me" : who == 1 ? "8:live:a" : "8:live:b";
    std::string content = message_words(rng);
    if (rng() % 6 == 0) content = R"(<at id=\"0\">Ann</at> )" + content;
    if (rng() % 10 == 0) content = R"(<quote author=\"a\">)" + message_words(rng) + "</quote>" + content;
    if (rng() % 8 == 0) content = "<p>" + content + "</p>";
    const std::time_t seconds = at;
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    // Busy-thread messages carry no "id" field; "version" is the same time in milliseconds.
    put(fmt::format(
        R"({}{{"displayName":"{}","originalarrivaltime":"{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z","messagetype":"RichText/Html","version":{},"content":"{}","conversationid":"19:busy@thread.v2","from":"{}","properties":{{}},"amsreferences":[]}})",
        i ? "," : "", from, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
        rng() % 1000, at * 1000, content, from));
  }
  // Closes the busy thread's MessageList and conversation object; each following conversation
  // opens with a comma.
  put("]}");
  for (int c = 0; c < 20; ++c) {
    put(fmt::format(R"(,{{"id":"8:live:friend{}","displayName":"Friend {}","MessageList":[)", c, c));
    for (int i = 0; i < 50; ++i) {
      // These 50 messages do carry ids "0" to "49", and second i stays within 00 to 49.
      put(fmt::format(R"({}{{"id":"{}","originalarrivaltime":"2023-05-06T07:08:{:02}Z","messagetype":"Text","content":"{}","from":"8:live:friend{}"}})",
                      i ? "," : "", i, i, message_words(rng), c));
    }
    put("]}");
  }
  // Closes the conversations array and the root object.
  put("]}");
  std::fclose(out);
  return root;
}

void BM_SlackExport500kMessages2000DayFiles(benchmark::State& state) {
  const fs::path root = make_slack();
  run_import(state, root, folder_bytes(root), [&] { return list_chat_download_folder(root); });
}
BENCHMARK(BM_SlackExport500kMessages2000DayFiles)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TeamsThread100kMessagesWithoutIds(benchmark::State& state) {
  const fs::path root = make_teams();
  const fs::path path = root / "messages.json";
  // The import is given the one file's size as its byte count, and opens it under the name
  // "messages.json".
  run_import(state, root, fs::file_size(path), [&] {
    auto file = zip::open_file(path);
    return open_chat_download("messages.json", std::move(*file));
  });
}
BENCHMARK(BM_TeamsThread100kMessagesWithoutIds)->Unit(benchmark::kMillisecond)->Iterations(1);

// A hostile 2 MB body: quotes, markers and mentions that are never closed, which a backtracking
// engine would rescan from every "<".
void BM_TeamsBodyWithUnclosedTags(benchmark::State& state) {
  std::string body;
  while (body.size() < 2'000'000) body += "<quote x <legacyquote y <e_m z <at w ";
  std::size_t length = 0;
  for (auto _ : state) {
    // Created inside the loop so the peak counts only this iteration's growth.
    orvale::bench::PeakGrowth growth;
    length = clean_teams_content(body).size();
    state.counters["peak_MiB"] = growth.bytes() / (1024.0 * 1024.0);
  }
  state.counters["input_MB"] = static_cast<double>(body.size()) / 1e6;
  state.counters["output_MB"] = static_cast<double>(length) / 1e6;
}
BENCHMARK(BM_TeamsBodyWithUnclosedTags)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
