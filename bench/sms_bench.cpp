// An Android SMS backup at a real size: 1 GB of XML whose bytes are 90 % the base64 data of MMS
// photos, between a quarter of a million text messages with 200 correspondents. The import is timed
// whole as the user starts it on the loose file (mapping, detection, reading, finishing), with the
// peak resident memory it adds beside it; the mapped file's pages count in that peak.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "orvale-ingest/sources/chat_download/chat_download.hpp"
#include "peak_memory.hpp"

namespace {

using namespace orvale::ingest;
namespace fs = std::filesystem;

constexpr std::size_t kTargetBytes = 1'000'000'000;
constexpr std::size_t kSmsPerPhoto = 20;

const char* const kWords[] = {"hello", "are", "you", "coming", "tonight", "ok", "see", "you", "there", "love", "it",
                              "what", "time", "tomorrow", "&amp;", "&#55357;&#56832;", "caf\xC3\xA9", "&quot;fine&quot;"};

std::string words(std::mt19937_64& rng) {
  std::string text;
  const std::size_t n = 3 + rng() % 15;
  for (std::size_t w = 0; w < n; ++w) {
    if (w) text += ' ';
    text += kWords[rng() % std::size(kWords)];
  }
  return text;
}

// A number as the phone writes it, with or without its country code.
std::string number(std::mt19937_64& rng, int contact) {
  return rng() % 3 ? fmt::format("+1 (555) 010-{:04}", 1000 + contact) : fmt::format("555010{:04}", 1000 + contact);
}

std::string base64_block(std::size_t size, std::mt19937_64& rng) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string block(size, 'A');
  for (char& c : block) c = kAlphabet[rng() % 64];
  return block;
}

fs::path make_backup(std::size_t target) {
  const fs::path path = fs::temp_directory_path() / fmt::format("orvale-sms-bench-{}.xml", ::getpid());
  std::FILE* out = std::fopen(path.c_str(), "wb");
  std::mt19937_64 rng(17);
  std::size_t written = 0;
  auto put = [&](std::string_view s) {
    std::fwrite(s.data(), 1, s.size(), out);
    written += s.size();
  };
  put("<?xml version='1.0' encoding='UTF-8' standalone='yes' ?>\n<!--File Created By SMS Backup & Restore-->\n"
      "<?xml-stylesheet type=\"text/xsl\" href=\"sms.xsl\"?>\n<smses count=\"0\" type=\"full\">\n");
  // One photo's data per round, sized so that the photos make nine tenths of the bytes.
  const std::string photo = base64_block(76'000, rng);
  std::int64_t date = 1'500'000'000'000;
  while (written < target) {
    for (std::size_t i = 0; i < kSmsPerPhoto; ++i) {
      date += static_cast<std::int64_t>(rng() % 600'000);
      const int contact = static_cast<int>(rng() % 200);
      put(fmt::format(
          R"(  <sms protocol="0" address="{}" date="{}" type="{}" subject="null" body="{}" toa="null" sc_toa="null" )"
          R"(service_center="null" read="1" status="-1" locked="0" date_sent="{}" sub_id="1" readable_date="x" contact_name="Friend {}" />)"
          "\n",
          number(rng, contact), date, 1 + rng() % 2, words(rng), date, contact));
    }
    const int contact = static_cast<int>(rng() % 200);
    date += 1000;
    put(fmt::format(
        R"(  <mms date="{}" rr="null" sub="null" ct_t="application/vnd.wap.multipart.related" seen="1" msg_box="{}" )"
        R"(address="{}" text_only="0" m_size="57000" readable_date="x" contact_name="Friend {}">)"
        "\n    <parts>\n"
        R"(      <part seq="-1" ct="application/smil" name="null" chset="null" cl="smil.xml" text="&lt;smil&gt;&lt;/smil&gt;" />)"
        "\n"
        R"(      <part seq="0" ct="image/jpeg" name="IMG.jpg" chset="null" cl="IMG.jpg" text="null" data=")",
        date, 1 + rng() % 2, number(rng, contact), contact));
    put(photo);
    put(fmt::format("\" />\n"
                    R"(      <part seq="0" ct="text/plain" chset="106" cl="text_0.txt" text="{}" />)"
                    "\n    </parts>\n    <addrs>\n"
                    R"(      <addr address="{}" type="137" charset="106" />)"
                    "\n    </addrs>\n  </mms>\n",
                    words(rng), number(rng, contact)));
  }
  put("</smses>\n");
  std::fclose(out);
  return path;
}

void BM_SmsBackup1GB(benchmark::State& state) {
  const fs::path path = make_backup(kTargetBytes);
  double peak_bytes = 0;
  std::size_t messages = 0;
  for (auto _ : state) {
    const orvale::bench::PeakGrowth peak;
    auto file = zip::open_file(path);
    auto imported = open_chat_download(path.filename().string(), std::move(*file));
    if (!imported) {
      state.SkipWithError(display_error_text(imported.error()).c_str());
      break;
    }
    messages = 0;
    for (const auto& t : imported->threads) messages += t.messages.size();
    benchmark::DoNotOptimize(imported);
    peak_bytes = std::max(peak_bytes, peak.bytes());
  }
  state.counters["input_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
  state.counters["messages"] = static_cast<double>(messages);
  state.counters["peak_MiB"] = peak_bytes / (1024.0 * 1024.0);
  fs::remove(path);
}
BENCHMARK(BM_SmsBackup1GB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
