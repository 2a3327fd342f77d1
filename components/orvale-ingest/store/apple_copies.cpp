/*
 * Builds and reads back the encrypted copies of Apple databases inside the sources store. Each
 * database is first snapshotted with vacuum_into_copy into a private scratch folder. The plaintext
 * snapshot is then sealed into numbered pieces inside a staging folder `apple-<kind>.new` and
 * deleted. Once every database and the manifest are written, the old `apple-<kind>` folder is
 * removed and the staging folder is renamed into its place, all inside store.locked. Opening the
 * store sweeps out snapshot files that an interrupted run left in scratch, and reading rejects any
 * manifest with a path that is not plain and relative.
 */
#include "orvale-ingest/store/apple_copies.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>

#include "orvale-ingest/sqlite/snapshot.hpp"
#include "orvale-ingest/store/durable_file.hpp"
#include "orvale-ingest/text/ascii.hpp"

namespace orvale::ingest {
namespace {

using Status = std::expected<void, IngestError>;

std::string kind_text(AppleCopyKind kind) { return std::string(apple_copy_kind_word(kind)); }

std::filesystem::path copy_folder(const EncryptedStore& store, AppleCopyKind kind) {
  return store.folder() / ("apple-" + kind_text(kind));
}

// The manifest lives inside the copy folder next to the pieces, for example
// "messages-manifest.bin".
std::filesystem::path manifest_name(AppleCopyKind kind) { return kind_text(kind) + "-manifest.bin"; }

// Errors are dropped on purpose: this runs only on cleanup paths, where the result has already
// been decided.
void remove_ignoring_failure(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

UtcSecond now_or_zero() {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // A clock set before the epoch gives 0 rather than a negative time.
  return std::max<UtcSecond>(seconds, 0);
}

// Whether `name` is a snapshot this store makes: "messages-<n>.db" or "contacts-<n>.db".
bool is_snapshot_name(std::string_view name) {
  for (const auto kind : {AppleCopyKind::messages, AppleCopyKind::contacts}) {
    const auto word = apple_copy_kind_word(kind);
    if (!name.starts_with(word) || !name.substr(word.size()).starts_with('-') || !name.ends_with(".db")) continue;
    // For "messages-12.db" the word has 8 characters, so the number is substr(9, 14 - 8 - 4) =
    // "12". The checks before this line ensure the name is at least the word plus "-.db", so the
    // length cannot underflow; "messages-.db" gives an empty number and is rejected.
    const auto number = name.substr(word.size() + 1, name.size() - word.size() - 4);
    if (!number.empty() && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return true;
  }
  return false;
}

// The scratch folder with its missing parents, readable by the user alone.
Status make_private_folder(const EncryptedStore& store, const std::filesystem::path& folder) {
  if (auto made = create_folder(store, folder); !made) return made;
  struct stat st;
  // lstat is used instead of stat, so a symlink at this path is not followed and fails the
  // directory check below.
  if (::lstat(folder.c_str(), &st) != 0) return std::unexpected(store_error(std::error_code(errno, std::generic_category())));
  if (!S_ISDIR(st.st_mode)) return std::unexpected(store_error(std::make_error_code(std::errc::not_a_directory)));
  // A folder owned by another user is refused rather than reused, because plaintext snapshots are
  // written into it.
  if (st.st_uid != ::geteuid()) return std::unexpected(store_error("the snapshot folder belongs to another user"));
  // chmod runs only when the permission bits, including setuid, setgid and sticky, differ from
  // exactly 0700.
  if ((st.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0)
    return std::unexpected(store_error(std::error_code(errno, std::generic_category())));
  return {};
}

std::expected<std::uint64_t, IngestError> copy_one(const EncryptedStore& store, AppleCopyKind kind, std::size_t n,
                                                   const DatabaseToCopy& database, const std::filesystem::path& staging,
                                                   const std::filesystem::path& scratch) {
  const auto snapshot = scratch / (kind_text(kind) + "-" + std::to_string(n) + ".db");
  // Any leftover snapshot is removed first, because vacuum_into_copy fails on a target that
  // already holds a file.
  remove_ignoring_failure(snapshot);
  const auto made = vacuum_into_copy(database.source, snapshot);
  // Sealing happens only when the snapshot was made; otherwise the snapshot's error becomes the
  // result. The prefix "messages-0-" gives pieces named "messages-0-0.bin", "messages-0-1.bin" and
  // so on.
  auto pieces = made ? seal_file_in_pieces(store, snapshot, staging, kind_text(kind) + "-" + std::to_string(n) + "-")
                     : std::expected<std::uint64_t, IngestError>(std::unexpected(made.error()));
  // The plaintext snapshot is deleted on success and on failure alike, so it never stays in
  // scratch after this call.
  remove_ignoring_failure(snapshot);
  return pieces;
}

Status copy_locked(const EncryptedStore& store, AppleCopyKind kind, const std::vector<DatabaseToCopy>& databases,
                   const std::filesystem::path& scratch) {
  const auto folder = copy_folder(store, kind);
  auto staging = folder;
  staging += ".new";
  // A staging folder left by an earlier run is cleared, so pieces from that run cannot mix with
  // this one.
  remove_ignoring_failure(staging);
  if (auto made = create_folder(store, staging); !made) return made;
  // The scratch folder is made private before any plaintext snapshot is written into it.
  if (auto made = make_private_folder(store, scratch); !made) return made;

  CopyManifest manifest;
  for (std::size_t n = 0; n < databases.size(); ++n) {
    const auto pieces = copy_one(store, kind, n, databases[n], staging, scratch);
    if (!pieces) {
      // Dropping the staging folder on failure leaves the existing `apple-<kind>` folder
      // untouched.
      remove_ignoring_failure(staging);
      return std::unexpected(pieces.error());
    }
    // Each entry pairs the caller's relative path with the piece count returned by
    // seal_file_in_pieces.
    manifest.files.push_back(CopiedFile{databases[n].relative_path, *pieces});
  }
  manifest.saved_at = now_or_zero();
  // A staging folder left behind when this write fails is cleared at the start of the next copy.
  if (auto written = write_store_file(store, staging / manifest_name(kind), serialize_copy_manifest(manifest)); !written)
    return written;

  // The old copy is removed first because a rename cannot replace a directory that still has
  // entries.
  if (auto removed = remove_folder(store, folder); !removed) return removed;
  // When store.fault_at reports an error for the rename step, the rename is not attempted and that
  // error is returned.
  std::error_code ec = store.fault_at(StoreStep::rename, folder);
  if (!ec) std::filesystem::rename(staging, folder, ec);
  if (ec) return std::unexpected(store_error(ec));
  // Flushes the store folder so that the rename lasts; the result is ignored.
  sync_folder(store.folder());
  return {};
}

}  // namespace

// Reads with a single buffer of kAppleCopyPieceSize bytes. Every piece except the last is full,
// and the last is shorter or empty.
std::expected<std::uint64_t, IngestError> seal_file_in_pieces(const EncryptedStore& store,
                                                              const std::filesystem::path& file_path,
                                                              const std::filesystem::path& folder,
                                                              const std::string& prefix) {
  SequentialFile file;
  if (auto ec = file.open(file_path)) return std::unexpected(store_error(ec));
  // One buffer for every piece of the database: it is never held whole in memory.
  const auto buffer = std::make_unique<char[]>(kAppleCopyPieceSize);
  std::uint64_t piece = 0;
  for (;; ++piece) {
    std::size_t filled = 0;
    if (auto ec = file.fill({buffer.get(), kAppleCopyPieceSize}, filled)) return std::unexpected(store_error(ec));
    // A read that gets nothing after at least one piece means the file size was an exact multiple
    // of the piece size. For 16 MiB, pieces 0 and 1 are full, the third read is empty, and the
    // loop breaks with a count of 2.
    if (filled == 0 && piece != 0) break;
    const auto target = folder / (prefix + std::to_string(piece) + ".bin");
    if (auto written = write_store_file(store, target, {buffer.get(), filled}); !written)
      return std::unexpected(written.error());
    // A short fill is the end of the file. A 20 MiB file ends here on piece 2 and returns 3. An
    // empty file writes one empty piece 0 and returns 1.
    if (filled < kAppleCopyPieceSize) return piece + 1;
  }
  return piece;
}

std::string_view apple_copy_kind_word(AppleCopyKind kind) noexcept {
  return kind == AppleCopyKind::messages ? "messages" : "contacts";
}

// Traces: "a/./b" splits into a, ".", b, and the later "." is allowed, so the result is true.
// "./a" and "x\\..\\y" are false, and "a//b" skips its empty component. The drive test looks only
// at the start, so "C:x" is refused.
bool is_plain_relative_path(std::string_view path) noexcept {
  if (path.empty()) return false;
  const auto separator = [](char c) { return c == '/' || c == '\\'; };
  if (separator(path[0])) return false;  // a root, a share or a device path
  const bool drive = path.size() >= 2 && path[1] == ':' && is_ascii_letter(path[0]);
  if (drive) return false;
  bool first = true;
  while (!path.empty()) {
    const auto end = std::find_if(path.begin(), path.end(), separator);
    const std::string_view component(path.begin(), end);
    // Drops the component and its separator, if any, so the next search starts at the next
    // component.
    path.remove_prefix(component.size() + (end == path.end() ? 0 : 1));
    if (component.empty()) continue;
    if (component == ".." || (component == "." && first)) return false;
    first = false;
  }
  return true;
}

Status copy_apple_database(const EncryptedStore& store, AppleCopyKind kind, const std::vector<DatabaseToCopy>& databases,
                           const std::filesystem::path& scratch) {
  for (const auto& database : databases) {
    // Every path is checked before the lock is taken or the disk is touched, so one bad path
    // changes nothing.
    if (!is_plain_relative_path(database.relative_path)) return std::unexpected(store_error("bad copy path"));
  }
  return store.locked([&] { return copy_locked(store, kind, databases, scratch); });
}

Status remove_stale_snapshots(const std::filesystem::path& scratch) {
  std::error_code ec;
  std::filesystem::directory_iterator it(scratch, ec);
  // A scratch folder that does not exist holds nothing to sweep.
  if (ec == std::errc::no_such_file_or_directory) return {};
  for (const std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec)) {
    if (!is_snapshot_name(it->path().filename().native())) continue;
    std::error_code removed;
    std::filesystem::remove(it->path(), removed);
    if (removed) return std::unexpected(store_error(removed));
  }
  if (ec) return std::unexpected(store_error(ec));
  return {};
}

std::expected<EncryptedStore, IngestError> open_sources_store(std::filesystem::path folder,
                                                              std::span<const std::uint8_t> key,
                                                              const std::filesystem::path& scratch) {
  auto store = open_store(std::move(folder), key);
  if (!store) return store;
  // A failed sweep discards the store that was just opened and fails the whole open.
  if (auto swept = remove_stale_snapshots(scratch); !swept) return std::unexpected(swept.error());
  return store;
}

Status remove_apple_copy(const EncryptedStore& store, AppleCopyKind kind) {
  return store.locked([&] { return remove_folder(store, copy_folder(store, kind)); });
}

std::optional<CopyManifest> read_apple_copy_manifest(const EncryptedStore& store, AppleCopyKind kind) {
  const auto text = read_store_file(store, copy_folder(store, kind) / manifest_name(kind));
  // Read, parse and path failures all give nothing, so a caller cannot tell a missing copy from a
  // damaged one.
  if (!text) return std::nullopt;
  auto manifest = parse_apple_copy_manifest(*text);
  if (!manifest) return std::nullopt;
  const bool plain = std::all_of(manifest->files.begin(), manifest->files.end(),
                                 [](const CopiedFile& f) { return is_plain_relative_path(f.path); });
  if (!plain) return std::nullopt;
  return std::move(*manifest);
}

std::optional<UtcSecond> apple_copy_saved_at(const EncryptedStore& store, AppleCopyKind kind) {
  // The time comes from the checked manifest, so a manifest refused for its paths gives no time
  // either.
  const auto manifest = read_apple_copy_manifest(store, kind);
  if (!manifest) return std::nullopt;
  return manifest->saved_at;
}

}  // namespace orvale::ingest
