#pragma once
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "orvale-ingest/crypto/aes_gcm.hpp"
#include "orvale-ingest/error/ingest_error.hpp"
#include "orvale-ingest/store/poisonable_lock.hpp"

namespace orvale::ingest {

// The steps of the store's file work at which a test can make the system fail. `sync_folder` is the
// flush of a folder after a deletion inside it; `read_listing` the reading of a listing's next entry.
enum class StoreStep : std::uint8_t {
  create_folder,
  seal,
  write_temp,
  rename,
  remove,
  remove_folder,
  sync_folder,
  read_listing,
};
// Gives the failure to report at a step (empty: go on). May throw, to stand for an unexpected fault.
using StoreFaultHook = std::function<std::error_code(StoreStep step, const std::filesystem::path& path)>;

// A folder whose every file is sealed with AES-256-GCM under one key, guarded by one lock. Shared by
// every thread for the whole run; only the lock changes.
class EncryptedStore {
 public:
  const std::filesystem::path& folder() const noexcept { return folder_; }
  const AesGcmKey& key() const noexcept { return key_; }

  // Runs `body` (returning std::expected<T, IngestError>) under the store's lock. A poisoned lock,
  // or an exception escaping `body` (which poisons it), gives the store error "lock".
  template <class Body> auto locked(Body&& body) const -> std::invoke_result_t<Body> {
    return lock_->run(std::forward<Body>(body), [] { return IngestError(IngestError::Store{"lock"}); });
  }

  // Test seam: lets a test fail the file system or the cipher at chosen steps.
  void set_fault_hook(StoreFaultHook hook) { fault_hook_ = std::move(hook); }
  std::error_code fault_at(StoreStep step, const std::filesystem::path& path) const {
    return fault_hook_ ? fault_hook_(step, path) : std::error_code{};
  }

 private:
  friend std::expected<EncryptedStore, IngestError> open_store(std::filesystem::path folder,
                                                               std::span<const std::uint8_t> key);
  EncryptedStore(std::filesystem::path folder, AesGcmKey key)
      : folder_(std::move(folder)), key_(std::move(key)), lock_(std::make_unique<PoisonableLock>()) {}

  std::filesystem::path folder_;
  AesGcmKey key_;
  std::unique_ptr<PoisonableLock> lock_;
  StoreFaultHook fault_hook_;
};

// Prepares the key (Store "bad store key" unless 32 bytes). Touches no file: the folder comes with
// the first write.
std::expected<EncryptedStore, IngestError> open_store(std::filesystem::path folder, std::span<const std::uint8_t> key);

// Seals `plaintext` under the target's file name and replaces the target whole, through the target's
// name with the extension "tmp". Takes no lock: callers hold it.
std::expected<void, IngestError> write_store_file(const EncryptedStore& store, const std::filesystem::path& target,
                                                  std::string_view plaintext);

// The plaintext, or nothing for a file that is missing, unreadable, short, damaged, renamed or sealed
// under another key. Takes no lock: every write ends with a rename.
std::optional<std::string> read_store_file(const EncryptedStore& store, const std::filesystem::path& path);

// Deletes one file and flushes its folder; a missing file is success. Takes no lock.
std::expected<void, IngestError> remove_store_file(const EncryptedStore& store, const std::filesystem::path& path);

// Deletes the store's folder with everything in it, under the lock; a missing folder is success.
std::expected<void, IngestError> wipe_store(const EncryptedStore& store);

// Building blocks of the stores' operations.
IngestError store_error(std::string text);
IngestError store_error(std::error_code error);
// Seals `plaintext` with `associated` as the associated data into `target`, as write_store_file.
std::expected<void, IngestError> seal_to_file(const EncryptedStore& store, const std::filesystem::path& target,
                                              std::string_view plaintext, std::string_view associated);
std::optional<std::string> open_file(const EncryptedStore& store, const std::filesystem::path& path,
                                     std::string_view associated);
// Deletes a folder with everything in it and flushes its parent; a missing folder is success.
std::expected<void, IngestError> remove_folder(const EncryptedStore& store, const std::filesystem::path& folder);
// Creates a folder with its missing parents.
std::expected<void, IngestError> create_folder(const EncryptedStore& store, const std::filesystem::path& folder);

}  // namespace orvale::ingest
