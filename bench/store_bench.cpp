// The encrypted store on real-size inputs: sealing, writing, reading and opening a 100 MB file, and
// copying a SQLite database into sealed 8 MiB pieces. The copy runs in a child process so that its
// peak memory can be read apart from the benchmark's own.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "peak_memory.hpp"

#include "orvale-ingest/crypto/aes_gcm.hpp"
#include "orvale-ingest/store/apple_copies.hpp"
#include "orvale-ingest/store/encrypted_store.hpp"

namespace {

using namespace orvale::ingest;
namespace fs = std::filesystem;

constexpr std::size_t kMB = 1000 * 1000;

// A scratch folder for the run, removed with everything in it at exit.
struct BenchFolder {
  fs::path path;
  BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "orvale-store-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
  }
  ~BenchFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

const fs::path& bench_folder() {
  static const BenchFolder folder;
  return folder.path;
}

EncryptedStore bench_store(const fs::path& folder) {
  std::array<std::uint8_t, 32> key{};
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i * 7 + 1);
  auto store = open_store(folder, key);
  if (!store) std::abort();
  return std::move(*store);
}

std::string random_bytes(std::size_t size) {
  std::mt19937_64 rng(7);
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i + 8 <= size; i += 8) {
    const std::uint64_t v = rng();
    std::memcpy(bytes.data() + i, &v, 8);
  }
  return bytes;
}

void BM_SealWriteReadOpen(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0)) * kMB;
  const std::string plaintext = random_bytes(size);
  const auto store = bench_store(bench_folder() / "sources");
  const auto file = store.folder() / "audio-recording.bin";
  for (auto _ : state) {
    if (!write_store_file(store, file, plaintext)) state.SkipWithError("write failed");
    auto opened = read_store_file(store, file);
    if (!opened || opened->size() != size) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(opened);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_SealWriteReadOpen)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The cipher alone, in memory, on buffers reused across iterations: the ceiling of the cycle above,
// which adds the disk, the flush and the fresh memory of the file read back.
void BM_SealOpenInMemory(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0)) * kMB;
  const std::string plaintext = random_bytes(size);
  std::array<std::uint8_t, 32> key_bytes{};
  const auto key = AesGcmKey::prepare(key_bytes);
  std::string sealed;
  sealed.assign(size + AesGcmKey::kOverhead, '\0');  // touched once, so that no iteration pays for fresh pages
  std::string opened(size, '\0');
  for (auto _ : state) {
    sealed.clear();
    if (!key->seal(AesGcmKey::Nonce{}, "audio.bin", plaintext, sealed)) state.SkipWithError("seal failed");
    auto stream = key->start_open(AesGcmKey::Nonce{}, "audio.bin");
    AesGcmKey::Tag tag{};
    std::memcpy(tag.data(), sealed.data() + sealed.size() - tag.size(), tag.size());
    if (!stream || !stream->update(std::string_view(sealed).substr(12, size), opened.data()) ||
        !stream->finish_open(tag))
      state.SkipWithError("open failed");
    benchmark::DoNotOptimize(opened.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_SealOpenInMemory)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// A Messages-like database of about `megabytes` MB, made once per size.
fs::path sample_database(std::size_t megabytes) {
  const auto path = bench_folder() / ("chat-" + std::to_string(megabytes) + ".db");
  if (fs::exists(path)) return path;
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
  const std::string sql =
      "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;"
      "CREATE TABLE message(ROWID INTEGER PRIMARY KEY, guid TEXT, text TEXT, date INTEGER, attributedBody BLOB);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < " +
      std::to_string(megabytes * 1000) +
      ") INSERT INTO message(guid, text, date, attributedBody) "
      "SELECT hex(randomblob(16)), hex(randomblob(200)), i * 1000000000, randomblob(500) FROM n;"
      "COMMIT;";
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
  sqlite3_close(db);
  return path;
}

// Runs the copy in a child process whose peak resident memory is reset first; gives how far the
// copy raised it above the child's memory at the start, in KiB, or -1 when the copy failed.
long copy_in_child(const EncryptedStore& store, const fs::path& source) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    orvale::bench::reset_peak();
    const long before = orvale::bench::status_kib("VmRSS");
    const auto copied =
        copy_apple_database(store, AppleCopyKind::messages, {{"chat.db", source}}, bench_folder() / "scratch");
    const long growth = copied ? orvale::bench::status_kib("VmHWM") - before : -1;
    if (::write(pipe_fds[1], &growth, sizeof growth) != sizeof growth) ::_exit(1);
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  long growth = -1;
  if (child < 0 || ::read(pipe_fds[0], &growth, sizeof growth) != sizeof growth) growth = -1;
  ::close(pipe_fds[0]);
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  return growth;
}

void BM_CopyAppleDatabase(benchmark::State& state) {
  const auto source = sample_database(static_cast<std::size_t>(state.range(0)));
  const auto size = fs::file_size(source);
  const auto store = bench_store(bench_folder() / "copies");
  long peak_growth_kib = 0;
  for (auto _ : state) {
    const long growth = copy_in_child(store, source);
    if (growth < 0) {
      state.SkipWithError("copy failed");
      break;
    }
    peak_growth_kib = std::max(peak_growth_kib, growth);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["db_MB"] = static_cast<double>(size) / kMB;
  // The copy's own peak memory: the piece buffers, the cipher's and SQLite's working memory.
  state.counters["peak_MiB"] = static_cast<double>(peak_growth_kib) / 1024;
}
BENCHMARK(BM_CopyAppleDatabase)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
