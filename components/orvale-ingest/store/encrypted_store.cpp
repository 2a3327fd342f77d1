/*
 * Seals store files with the store's AES-GCM key and opens them again. A sealed file holds the
 * nonce, then the ciphertext, then the tag. write_store_file and read_store_file use the file's
 * own name as the associated data, so a sealed file renamed to another name fails to open. A write
 * goes to a ".tmp" sibling that is fsynced and then renamed over the target, and each removal is
 * followed by a flush of the parent folder. Before each step, store.fault_at is consulted, and any
 * error it returns ends the operation.
 */
#include "orvale-ingest/store/encrypted_store.hpp"

#include "orvale-ingest/crypto/random_bytes.hpp"
#include "orvale-ingest/store/durable_file.hpp"

namespace orvale::ingest {

IngestError store_error(std::string text) { return IngestError::Store{std::move(text)}; }
IngestError store_error(std::error_code error) { return IngestError::Store{error.message()}; }

std::expected<EncryptedStore, IngestError> open_store(std::filesystem::path folder, std::span<const std::uint8_t> key) {
  auto prepared = AesGcmKey::prepare(key);
  // Any key that AesGcmKey::prepare refuses gives the same "bad store key" error.
  if (!prepared) return std::unexpected(store_error("bad store key"));
  return EncryptedStore(std::move(folder), std::move(*prepared));
}

std::expected<void, IngestError> create_folder(const EncryptedStore& store, const std::filesystem::path& folder) {
  std::error_code ec = store.fault_at(StoreStep::create_folder, folder);
  // create_directories also succeeds when the folder already exists.
  if (!ec) std::filesystem::create_directories(folder, ec);
  if (ec) return std::unexpected(store_error(ec));
  return {};
}

namespace {

// Ciphertext goes to the disk through this much memory, however large the file.
constexpr std::size_t kSealChunk = std::size_t{1} << 20;

std::string_view bytes_view(const auto& array) { return {reinterpret_cast<const char*>(array.data()), array.size()}; }

// Writes nonce, ciphertext and tag to the temporary file and flushes it. An error code is a system
// failure; a cipher failure gives "seal".
std::expected<void, IngestError> write_sealed(const EncryptedStore& store, const std::filesystem::path& temporary,
                                              std::string_view plaintext, std::string_view associated) {
  AesGcmKey::Nonce nonce{};
  // Every write draws a fresh random nonce. A failure to get one is reported as "seal", the same
  // as a cipher failure.
  if (store.fault_at(StoreStep::seal, temporary) || !fill_random(nonce)) return std::unexpected(store_error("seal"));
  auto stream = store.key().start_seal(nonce, associated);
  if (!stream) return std::unexpected(store_error("seal"));

  SyncedFileWriter file;
  std::error_code ec = store.fault_at(StoreStep::write_temp, temporary);
  if (!ec) ec = file.create(temporary);
  if (!ec) ec = file.append(bytes_view(nonce));
  if (ec) return std::unexpected(store_error(ec));
  // The buffer holds min(size, 1 MiB) bytes. Empty plaintext skips the loop, so the file holds
  // only the nonce and the tag.
  std::string chunk(std::min(plaintext.size(), kSealChunk), '\0');
  // A 2.5 MiB plaintext is sealed as pieces at 0, 1 MiB and 2 MiB, the last one 0.5 MiB; each
  // ciphertext piece has the same length as its plaintext.
  for (std::size_t at = 0; at < plaintext.size(); at += kSealChunk) {
    const auto piece = plaintext.substr(at, kSealChunk);
    if (!stream->update(piece, chunk.data())) return std::unexpected(store_error("seal"));
    // Any early return leaves the writer uncommitted, so its destructor deletes the temporary
    // file.
    if (auto failed = file.append({chunk.data(), piece.size()})) return std::unexpected(store_error(failed));
  }
  AesGcmKey::Tag tag{};
  if (!stream->finish_seal(tag)) return std::unexpected(store_error("seal"));
  ec = file.append(bytes_view(tag));
  // commit comes last so that a write failure first seen at fsync also fails the seal.
  if (!ec) ec = file.commit();
  if (ec) return std::unexpected(store_error(ec));
  return {};
}

}  // namespace

std::expected<void, IngestError> seal_to_file(const EncryptedStore& store, const std::filesystem::path& target,
                                              std::string_view plaintext, std::string_view associated) {
  if (auto made = create_folder(store, store.folder()); !made) return made;
  std::filesystem::path temporary = target;
  // Each target gets its own temporary file, for example "messages-0-3.bin" becomes
  // "messages-0-3.tmp".
  temporary.replace_extension("tmp");
  if (auto written = write_sealed(store, temporary, plaintext, associated); !written) return written;
  std::error_code ec = store.fault_at(StoreStep::rename, target);
  // The rename replaces any file already at the target.
  if (!ec) std::filesystem::rename(temporary, target, ec);
  if (ec) return std::unexpected(store_error(ec));
  // Best effort: the data itself is already on the disk, under one name or the other.
  (void)sync_folder(target.parent_path());
  return {};
}

std::optional<std::string> open_file(const EncryptedStore& store, const std::filesystem::path& path,
                                     std::string_view associated) {
  SequentialFile file;
  // A file that cannot be opened or is shorter than kOverhead gives nothing without any read.
  if (file.open(path) || file.size() < AesGcmKey::kOverhead) return std::nullopt;
  AesGcmKey::Nonce nonce{};
  AesGcmKey::Tag tag{};
  std::string plain;
  std::size_t filled = 0;
  if (file.fill({reinterpret_cast<char*>(nonce.data()), nonce.size()}, filled) || filled != nonce.size())
    return std::nullopt;
  auto stream = store.key().start_open(nonce, associated);
  if (!stream) return std::nullopt;
  // The ciphertext is read straight into the result and opened in place: one buffer, one pass.
  plain.resize(static_cast<std::size_t>(file.size() - AesGcmKey::kOverhead));
  // The ciphertext read must fill exactly the size worked out from the file length.
  if (file.fill(plain, filled) || filled != plain.size()) return std::nullopt;
  if (file.fill({reinterpret_cast<char*>(tag.data()), tag.size()}, filled) || filled != tag.size()) return std::nullopt;
  // Nothing is returned unless finish_open accepts the tag. Every failure gives nothing, with no
  // reason attached.
  if (!stream->update(plain, plain.data()) || !stream->finish_open(tag)) return std::nullopt;
  return plain;
}

std::expected<void, IngestError> write_store_file(const EncryptedStore& store, const std::filesystem::path& target,
                                                  std::string_view plaintext) {
  return seal_to_file(store, target, plaintext, target.filename().native());
}

std::optional<std::string> read_store_file(const EncryptedStore& store, const std::filesystem::path& path) {
  return open_file(store, path, path.filename().native());
}

namespace {

// Until the folder that held it is flushed, a deleted entry can come back after a power loss.
std::expected<void, IngestError> flush_removal(const EncryptedStore& store, const std::filesystem::path& folder) {
  std::error_code ec = store.fault_at(StoreStep::sync_folder, folder);
  if (!ec) ec = sync_folder(folder);
  if (ec) return std::unexpected(store_error(ec));
  return {};
}

}  // namespace

std::expected<void, IngestError> remove_store_file(const EncryptedStore& store, const std::filesystem::path& path) {
  std::error_code ec = store.fault_at(StoreStep::remove, path);
  // Removing a file that does not exist is not an error and still flushes the folder.
  if (!ec) std::filesystem::remove(path, ec);
  if (ec) return std::unexpected(store_error(ec));
  return flush_removal(store, path.parent_path());
}

std::expected<void, IngestError> remove_folder(const EncryptedStore& store, const std::filesystem::path& folder) {
  std::error_code ec = store.fault_at(StoreStep::remove_folder, folder);
  if (!ec) std::filesystem::remove_all(folder, ec);
  // A folder that does not exist counts as removed.
  if (ec && ec != std::errc::no_such_file_or_directory) return std::unexpected(store_error(ec));
  return flush_removal(store, folder.parent_path());
}

std::expected<void, IngestError> wipe_store(const EncryptedStore& store) {
  // Removes the whole store folder, with every copy and file in it, inside store.locked.
  return store.locked([&] { return remove_folder(store, store.folder()); });
}

}  // namespace orvale::ingest
