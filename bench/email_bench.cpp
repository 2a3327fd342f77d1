// A webmail export at the size of years of mail: read_mbox over a generated mailbox of 20,000
// messages and about 1 GB (attachments included), mapped as the import maps it. Besides the time,
// the peak of anonymous resident memory during the read (the memory beyond the mapped file's pages).
// ORVALE_BENCH_MBOX=FILE keeps the generated mailbox at FILE and reuses it.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "orvale-ingest/sources/email/mbox.hpp"

namespace {

using namespace orvale::ingest;

constexpr std::size_t kMessages = 20'000;
constexpr std::size_t kAttachmentBytes = 38'000;  // about 51 KB of base64 lines per message

std::string base64_block(std::mt19937_64& rng, std::size_t bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  const std::size_t chars = bytes / 3 * 4;
  out.reserve(chars + chars / 76 + 1);
  for (std::size_t i = 0; i < chars; ++i) {
    out.push_back(kAlphabet[rng() % 64]);
    if (i % 76 == 75) out.push_back('\n');
  }
  out.push_back('\n');
  return out;
}

// One message: a quoted-printable reply with its quoted history, its HTML alternative, and a
// base64 attachment; every fifth message also holds a ">From " line.
std::string make_message(std::size_t n, const std::string& attachment) {
  const std::int64_t minute = static_cast<std::int64_t>(n) * 37;
  const int day = static_cast<int>(minute / 1440 % 28) + 1;
  const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const char* month = months[minute / 1440 / 28 % 12];
  const int year = 2015 + static_cast<int>(minute / 1440 / 336);
  const std::string date = fmt::format("{} {} {} {:02}:{:02}:00 +0100", day, month, year, minute / 60 % 24, minute % 60);
  std::string m = fmt::format("From sender{}@example.com {}\n", n % 7, date);
  m += fmt::format(
      "From: =?utf-8?Q?J=C3=BCrgen_{}?= <sender{}@example.com>\n"
      "To: Jo <jo@example.org>, \"Smith, Ann\" <ann@example.com>\n"
      "Cc: team@example.net\n"
      "Subject: =?utf-8?B?UmU6IFByb2pla3Q=?= {}\n"
      "Date: {}\n"
      "Message-ID: <{}@example.com>\n"
      "In-Reply-To: <{}@example.com>\n"
      "MIME-Version: 1.0\n"
      "Content-Type: multipart/mixed; boundary=\"mixed-{}\"\n\n",
      n % 7, n % 7, n % 300, date, n, n > 0 ? n - 1 : 0, n);
  m += fmt::format("--mixed-{}\nContent-Type: multipart/alternative; boundary=\"alt-{}\"\n\n", n, n);
  m += fmt::format("--alt-{}\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n\n", n);
  m += "Hallo zusammen,\nder Entwurf ist fertig, sch=C3=B6ne Gr=C3=BC=C3=9Fe und bis morgen. Ich habe die =\n"
       "Zahlen noch einmal gepr=C3=BCft.\n";
  if (n % 5 == 0) m += ">From the archive: see attachment.\n";
  m += "\nOn Mon, 1 Jan 2024 at 10:00, Ann <ann@example.com> wrote:\n> earlier text\n> more earlier text\n";
  m += fmt::format("--alt-{}\nContent-Type: text/html; charset=utf-8\n\n<div>Hallo zusammen,</div><p>der Entwurf ist fertig.</p>\n", n);
  m += fmt::format("--alt-{}--\n\n", n);
  m += fmt::format("--mixed-{}\nContent-Type: application/pdf; name=\"entwurf.pdf\"\n"
                   "Content-Disposition: attachment; filename=\"entwurf.pdf\"\nContent-Transfer-Encoding: base64\n\n",
                   n);
  m += attachment;
  m += fmt::format("--mixed-{}--\n\n", n);
  return m;
}

std::filesystem::path mailbox_path() {
  if (const char* kept = std::getenv("ORVALE_BENCH_MBOX")) return kept;
  return std::filesystem::temp_directory_path() / fmt::format("orvale-bench-{}.mbox", ::getpid());
}

void write_mailbox(const std::filesystem::path& path) {
  std::mt19937_64 rng(11);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // A few distinct attachments, so the file is not one repeated page.
  std::vector<std::string> attachments;
  for (int i = 0; i < 8; ++i) attachments.push_back(base64_block(rng, kAttachmentBytes + static_cast<std::size_t>(i) * 300));
  for (std::size_t n = 0; n < kMessages; ++n) out << make_message(n, attachments[n % attachments.size()]);
}

// The value in KiB of one field of /proc/self/status ("RssAnon").
long status_kib(const char* field) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return -1;
  char line[256];
  long value = -1;
  const std::size_t length = std::strlen(field);
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::strncmp(line, field, length) == 0 && line[length] == ':') value = std::strtol(line + length + 1, nullptr, 10);
  }
  std::fclose(f);
  return value;
}

void BM_ReadMbox(benchmark::State& state) {
  const auto path = mailbox_path();
  const bool keep = std::getenv("ORVALE_BENCH_MBOX") != nullptr;
  if (!keep || !std::filesystem::exists(path)) write_mailbox(path);
  const int fd = ::open(path.c_str(), O_RDONLY);
  struct stat info {};
  ::fstat(fd, &info);
  const auto size = static_cast<std::size_t>(info.st_size);
  void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::madvise(mapped, size, MADV_SEQUENTIAL);
  const std::string_view bytes(static_cast<const char*>(mapped), size);

  long peak_anon_kib = 0;
  std::size_t messages = 0;
  for (auto _ : state) {
    // Anonymous memory is what the reader allocates; the mapped file's pages are file-backed.
    const long before = status_kib("RssAnon");
    std::atomic<bool> done{false};
    long peak = before;
    std::thread sampler([&] {
      while (!done.load()) {
        peak = std::max(peak, status_kib("RssAnon"));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
    const auto emails = read_mbox(bytes);
    done = true;
    sampler.join();
    peak = std::max(peak, status_kib("RssAnon"));
    peak_anon_kib = std::max(peak_anon_kib, peak - before);
    messages = emails ? emails->size() : 0;
    benchmark::DoNotOptimize(emails);
  }
  ::munmap(mapped, size);
  ::close(fd);
  if (!keep) std::filesystem::remove(path);
  state.counters["messages"] = static_cast<double>(messages);
  state.counters["file_MB"] = static_cast<double>(size) / 1e6;
  state.counters["peak_anon_MiB"] = static_cast<double>(peak_anon_kib) / 1024;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_ReadMbox)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
