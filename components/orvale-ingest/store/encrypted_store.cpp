#include "orvale-ingest/store/encrypted_store.hpp"

#include "orvale-ingest/crypto/random_bytes.hpp"
#include "orvale-ingest/store/durable_file.hpp"

namespace orvale::ingest {

IngestError store_error(std::string text) { return IngestError::Store{std::move(text)}; }
IngestError store_error(std::error_code error) { return IngestError::Store{error.message()}; }

std::expected<EncryptedStore, IngestError> open_store(std::filesystem::path folder, std::span<const std::uint8_t> key) {
  auto prepared = AesGcmKey::prepare(key);
  if (!prepared) return std::unexpected(store_error("bad store key"));
  return EncryptedStore(std::move(folder), std::move(*prepared));
}

std::expected<void, IngestError> create_folder(const EncryptedStore& store, const std::filesystem::path& folder) {
  std::error_code ec = store.fault_at(StoreStep::create_folder, folder);
  if (!ec) std::filesystem::create_directories(folder, ec);
  if (ec) return std::unexpected(store_error(ec));
  return {};
}

std::expected<void, IngestError> seal_to_file(const EncryptedStore& store, const std::filesystem::path& target,
                                              std::string_view plaintext, std::string_view associated) {
  if (auto made = create_folder(store, store.folder()); !made) return made;
  AesGcmKey::Nonce nonce{};
  std::string sealed;
  sealed.reserve(plaintext.size() + AesGcmKey::kOverhead);
  if (store.fault_at(StoreStep::seal, target) || !fill_random(nonce) ||
      !store.key().seal(nonce, associated, plaintext, sealed))
    return std::unexpected(store_error("seal"));

  std::filesystem::path temporary = target;
  temporary.replace_extension("tmp");
  std::error_code ec = store.fault_at(StoreStep::write_temp, temporary);
  if (!ec) ec = write_file_synced(temporary, sealed);
  if (ec) return std::unexpected(store_error(ec));
  ec = store.fault_at(StoreStep::rename, target);
  if (!ec) std::filesystem::rename(temporary, target, ec);
  if (ec) return std::unexpected(store_error(ec));
  sync_folder(target.parent_path());
  return {};
}

std::optional<std::string> open_file(const EncryptedStore& store, const std::filesystem::path& path,
                                     std::string_view associated) {
  const auto sealed = read_whole_file(path);
  if (!sealed) return std::nullopt;
  return store.key().open(*sealed, associated);
}

std::expected<void, IngestError> write_store_file(const EncryptedStore& store, const std::filesystem::path& target,
                                                  std::string_view plaintext) {
  return seal_to_file(store, target, plaintext, target.filename().native());
}

std::optional<std::string> read_store_file(const EncryptedStore& store, const std::filesystem::path& path) {
  return open_file(store, path, path.filename().native());
}

std::expected<void, IngestError> remove_store_file(const EncryptedStore& store, const std::filesystem::path& path) {
  std::error_code ec = store.fault_at(StoreStep::remove, path);
  if (!ec) std::filesystem::remove(path, ec);
  if (ec) return std::unexpected(store_error(ec));
  return {};
}

std::expected<void, IngestError> remove_folder(const EncryptedStore& store, const std::filesystem::path& folder) {
  std::error_code ec = store.fault_at(StoreStep::remove_folder, folder);
  if (!ec) std::filesystem::remove_all(folder, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) return std::unexpected(store_error(ec));
  return {};
}

std::expected<void, IngestError> wipe_store(const EncryptedStore& store) {
  return store.locked([&] { return remove_folder(store, store.folder()); });
}

}  // namespace orvale::ingest
