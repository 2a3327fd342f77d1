#pragma once
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/model/store_index.hpp"
#include "orvale-ingest/store/encrypted_store.hpp"

namespace orvale::ingest {

// The saved copies of a Messages or Contacts folder's SQLite databases, each in the folder
// `apple-<kind>` of the sources store: every database cut into sealed pieces of at most 8 MiB, and a
// manifest. A copy is built in `apple-<kind>.new` and swapped in whole.
enum class AppleCopyKind : std::uint8_t { messages, contacts };
std::string_view apple_copy_kind_word(AppleCopyKind kind) noexcept;

constexpr std::size_t kAppleCopyPieceSize = 8 * 1024 * 1024;

struct DatabaseToCopy {
  std::string relative_path;    // as the caller names it, kept in the manifest
  std::filesystem::path source;  // the database file to snapshot
};

// Not empty; plain name components only: no drive or share prefix, no root, no "..", no leading ".".
// Both "/" and "\" separate components; empty components and a "." after the first are ignored.
bool is_plain_relative_path(std::string_view path) noexcept;

// Seals `file` into `<prefix><piece>.bin` in `folder`, pieces of kAppleCopyPieceSize bytes from 0,
// the last one shorter (an empty file gives one empty piece); gives the number of pieces.
std::expected<std::uint64_t, IngestError> seal_file_in_pieces(const EncryptedStore& store,
                                                              const std::filesystem::path& file,
                                                              const std::filesystem::path& folder,
                                                              const std::string& prefix);

// Snapshots each database (through `<kind>-<n>.db` in `scratch`) and replaces the kind's copy.
// A failure before the swap keeps the previous copy as it was. The snapshots are plaintext copies
// of the user's databases: `scratch` is made readable by the user alone (0700), and a scratch folder
// of another user is refused; each snapshot is created 0600.
std::expected<void, IngestError> copy_apple_database(const EncryptedStore& store, AppleCopyKind kind,
                                                     const std::vector<DatabaseToCopy>& databases,
                                                     const std::filesystem::path& scratch);
// Deletes the snapshot files (`messages-<n>.db`, `contacts-<n>.db`) that a copy cut short by the end
// of the process left in `scratch`; a missing folder is success.
std::expected<void, IngestError> remove_stale_snapshots(const std::filesystem::path& scratch);

// Opens the sources store whose copies snapshot through `scratch`, sweeping the snapshots a previous
// run left there.
std::expected<EncryptedStore, IngestError> open_sources_store(std::filesystem::path folder,
                                                              std::span<const std::uint8_t> key,
                                                              const std::filesystem::path& scratch);

std::expected<void, IngestError> remove_apple_copy(const EncryptedStore& store, AppleCopyKind kind);
// The manifest of the kind's copy; nothing when missing, damaged, or holding a path that breaks the rule.
std::optional<CopyManifest> read_apple_copy_manifest(const EncryptedStore& store, AppleCopyKind kind);
std::optional<UtcSecond> apple_copy_saved_at(const EncryptedStore& store, AppleCopyKind kind);

}  // namespace orvale::ingest
