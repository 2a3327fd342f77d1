// Writing and reading back a million messages: the codec's throughput in both directions. Reading a
// chat-service download of 300 MB into the generic value: time and peak memory against its size.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "orvale-ingest/json/value.hpp"
#include "orvale-ingest/model/message.hpp"
#include "peak_memory.hpp"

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

// A chat-service download as such services write it (one space per level): an array of message
// objects with ids, dates, names and texts, some texts split into an array of plain and styled
// pieces, text entities, replies, photos with their sizes, and a few escapes.
std::string make_chat_download(std::size_t target_bytes) {
  std::mt19937_64 rng(11);
  const char* words[] = {"hello", "are", "you", "coming", "tonight", "ok", "see", "you", "there", "\xF0\x9F\x98\x80",
                         "caf\xC3\xA9", "what", "a", "day", "it", "has", "been", "\\\"quoted\\\"", "line\\nbreak"};
  const char* names[] = {"Ann Example", "Jo"};
  const char* ids[] = {"user123456789", "user987654321"};
  auto sentence = [&](std::size_t min, std::size_t spread) {
    std::string t;
    const std::size_t n = min + rng() % spread;
    for (std::size_t w = 0; w < n; ++w) {
      if (w) t += ' ';
      t += words[rng() % std::size(words)];
    }
    return t;
  };
  std::string out;
  out.reserve(target_bytes + 4096);
  out += "{\n \"name\": \"Ann Example\",\n \"type\": \"personal_chat\",\n \"id\": 4817263,\n \"messages\": [";
  std::int64_t when = 1500000000;
  for (std::size_t i = 1; out.size() < target_bytes; ++i) {
    when += static_cast<std::int64_t>(rng() % 600);
    const std::size_t who = rng() % 2;
    const auto kind = rng() % 20;
    if (i > 1) out += ',';
    out += "\n  {\n   \"id\": " + std::to_string(i) + ",\n   \"type\": \"message\",\n   \"date\": \"2021-03-04T12:";
    out += std::to_string(10 + i % 50) + ":" + std::to_string(10 + when % 50) + "\",\n   \"date_unixtime\": \"";
    out += std::to_string(when) + "\",\n   \"from\": \"" + names[who] + "\",\n   \"from_id\": \"" + ids[who] + "\",\n";
    if (kind == 0) out += "   \"reply_to_message_id\": " + std::to_string(1 + rng() % i) + ",\n";
    if (kind == 1) {
      out += "   \"photo\": \"photos/photo_" + std::to_string(i) + "@04-03-2021_12-34-56.jpg\",\n   \"width\": 1280,\n";
      out += "   \"height\": 960,\n";
    }
    if (kind == 2) {
      // A text with a link: an array of plain and styled pieces, and one entity per piece.
      const std::string before = sentence(2, 4);
      const std::string after = sentence(1, 3);
      out += "   \"text\": [\n    \"" + before + " \",\n    {\n     \"type\": \"link\",\n     \"text\": \"https://example.com/";
      out += std::to_string(i) + "\"\n    },\n    \" " + after + "\"\n   ],\n   \"text_entities\": [\n";
      out += "    {\n     \"type\": \"plain\",\n     \"text\": \"" + before + " \"\n    },\n";
      out += "    {\n     \"type\": \"link\",\n     \"text\": \"https://example.com/" + std::to_string(i) + "\"\n    },\n";
      out += "    {\n     \"type\": \"plain\",\n     \"text\": \" " + after + "\"\n    }\n   ]\n  }";
      continue;
    }
    const std::string text = kind == 1 ? std::string() : sentence(3, 15);
    out += "   \"text\": \"" + text + "\",\n   \"text_entities\": [";
    if (!text.empty()) out += "\n    {\n     \"type\": \"plain\",\n     \"text\": \"" + text + "\"\n    }\n   ";
    out += "]\n  }";
  }
  out += "\n ]\n}\n";
  return out;
}

// One parse of a fresh document per iteration; `peak_over_input` counts the input itself with
// what the parse adds at its peak.
void BM_ParseChatDownloadValue(benchmark::State& state) {
  const std::string text = make_chat_download(static_cast<std::size_t>(state.range(0)) * 1'000'000);
  double added = 0;
  std::size_t messages = 0;
  for (auto _ : state) {
    const orvale::bench::PeakGrowth growth;
    auto value = json::parse_json_value_text(text);
    if (!value) state.SkipWithError("parse failed");
    added = std::max(added, growth.bytes());
    const auto* list = value ? value->find("messages") : nullptr;
    messages = list && list->as_array() ? list->as_array()->size() : 0;
    benchmark::DoNotOptimize(value);
    state.PauseTiming();
    value = std::unexpected(json::JsonError{});
    state.ResumeTiming();
  }
  const auto size = static_cast<double>(text.size());
  state.counters["input_MB"] = size / 1e6;
  state.counters["messages"] = static_cast<double>(messages);
  state.counters["peak_over_input"] = (size + added) / size;
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
}

BENCHMARK(BM_WriteMessages)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadMessages)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadMessagesFresh)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadMessagesFromTree)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
// Megabytes of input.
BENCHMARK(BM_ParseChatDownloadValue)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
