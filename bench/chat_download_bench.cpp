// Chat downloads at real sizes: 300 MB of Messenger message files in an unpacked folder, and a
// 300 MB Telegram "result.json" chosen as a loose file. Each import is timed whole (listing,
// detection, reading, finishing), with the peak resident memory it adds beside it.

#include <cstdio>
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

// Each generator writes until its running byte count reaches this target, so each input ends a
// little above 300,000,000 bytes.
constexpr std::size_t kTargetBytes = 300'000'000;

using orvale::bench::folder_bytes;
using orvale::bench::message_words;
using orvale::bench::run_import;
using orvale::bench::scratch;

// Two hundred conversations of message files of about 1.5 MB each, the way Messenger writes them.
fs::path make_messenger(std::size_t target) {
  // The scratch folder name carries the process id. run_import removes it after the timed import.
  const fs::path root = scratch("messenger");
  // A fixed seed makes the generated folder the same on every run.
  std::mt19937_64 rng(11);
  std::size_t written = 0;
  // The target is checked before each conversation and before each file. The last conversation may
  // therefore hold fewer than three files, and the total overshoots by at most one file.
  for (int thread = 0; written < target; ++thread) {
    const fs::path folder = root / "your_facebook_activity" / "messages" / "inbox" / fmt::format("friend{}_{}", thread, 1000 + thread);
    fs::create_directories(folder);
    for (int file = 1; file <= 3 && written < target; ++file) {
      std::string text = fmt::format(R"({{"participants":[{{"name":"Friend {}"}},{{"name":"Me Myself"}}],"messages":[)", thread);
      // Each later file starts ten billion ms earlier: file 1 at 1,590,000,000,000 and file 2 at
      // 1,580,000,000,000. Inside a file, each message steps back by up to 599,999 ms, so at most
      // about 6,000,000,000 ms over 10,000 messages. A file's span therefore stays inside its gap.
      std::int64_t ms = 1600000000000 - static_cast<std::int64_t>(file) * 10'000'000'000;
      for (int i = 0; i < 10'000; ++i) {
        ms -= static_cast<std::int64_t>(rng() % 600'000);
        if (i) text += ',';
        // Both branches become std::string, so the sender is either the owner's name or the
        // friend's.
        const bool mine = rng() % 2;
        text += fmt::format(R"({{"sender_name":"{}","timestamp_ms":{},"content":"{}")",
                            mine ? "Me Myself" : fmt::format("Friend {}", thread), ms, message_words(rng));
        // About one message in 40 carries a photo entry, and one in 200 is marked unsent.
        if (rng() % 40 == 0) text += R"(,"photos":[{"uri":"messages/photos/1.jpg","creation_timestamp":1600000000}])";
        if (rng() % 200 == 0) text += R"(,"is_unsent":true)";
        text += R"(,"is_geoblocked_for_viewer":false})";
      }
      text += fmt::format(R"(],"title":"Friend {}","is_still_participant":true,"thread_path":"inbox/friend{}_{}"}})",
                          thread, thread, 1000 + thread);
      // The stream is a temporary, so the file is flushed and closed at the end of this statement.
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
  // Every byte of the Telegram file goes through this lambda, which writes it and counts it toward
  // the target.
  auto put = [&](const std::string& s) {
    std::fwrite(s.data(), 1, s.size(), out);
    written += s.size();
  };
  put(R"({"about":"x","personal_information":{"user_id":1,"first_name":"Me"},"chats":{"about":"x","list":[)");
  // The target is checked only between chats, so every chat holds all 20,000 messages. The file
  // can overshoot by up to one chat.
  for (int chat = 0; written < target; ++chat) {
    if (chat) put(",");
    put(fmt::format(R"({{"name":"Friend {}","type":"personal_chat","id":{},"messages":[)", chat, 1000 + chat));
    // Every chat restarts its clock here, then advances 0 to 599 seconds per message.
    std::int64_t at = 1500000000;
    for (int i = 0; i < 20'000; ++i) {
      at += static_cast<std::int64_t>(rng() % 600);
      const bool mine = rng() % 2;
      std::string m = fmt::format(
          R"({{"id":{},"type":"message","date":"2020-01-01T00:00:00","date_unixtime":"{}","from":"{}","from_id":"user{}",)",
          i + 1, at, mine ? "Me" : "Friend", mine ? 1 : 1000 + chat);
      // About one message in ten has its text as an array with a link entity instead of a plain
      // string.
      if (rng() % 10 == 0) {
        m += fmt::format(R"("text":["{} ",{{"type":"link","text":"https://example.org/{}"}}],)", message_words(rng), i);
      } else {
        m += fmt::format(R"("text":"{}",)", message_words(rng));
      }
      if (rng() % 30 == 0) m += R"("photo":"photos/p.jpg","width":800,"height":600,)";
      // The doubled braces print single ones. The output closes the entity list and then the
      // message object, which is why every earlier key ends with a comma.
      m += fmt::format(R"("text_entities":[{{"type":"plain","text":"x"}}]}})");
      if (i) put(",");
      put(m);
    }
    // This closes the chat's message array and the chat object.
    put("]}");
  }
  // This closes the chat list, the "chats" object and the root object.
  put("]}}");
  std::fclose(out);
  return root;
}

void BM_MessengerFolder300MB(benchmark::State& state) {
  const fs::path root = make_messenger(kTargetBytes);
  // The size is measured after generation and before the import, because run_import deletes the
  // folder once its loop ends.
  run_import(state, root, folder_bytes(root), [&] { return list_chat_download_folder(root); });
}
// The data is generated once per benchmark and removed after the loop, so a single iteration is
// run.
BENCHMARK(BM_MessengerFolder300MB)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TelegramResult300MB(benchmark::State& state) {
  const fs::path root = make_telegram(kTargetBytes);
  const fs::path path = root / "result.json";
  run_import(state, root, fs::file_size(path), [&] {
    // The loose file is opened and passed to open_chat_download under its own name.
    auto file = zip::open_file(path);
    return open_chat_download("result.json", std::move(*file));
  });
}
BENCHMARK(BM_TelegramResult300MB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
