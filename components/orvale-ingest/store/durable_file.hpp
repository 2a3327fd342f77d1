#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>

namespace orvale::ingest {

// A new file written from start to end and flushed to the disk before it is closed, so that a
// rename that follows never exposes a file whose data the system has not kept. A file that is not
// committed is removed when the writer goes.
class SyncedFileWriter {
 public:
  SyncedFileWriter() = default;
  SyncedFileWriter(const SyncedFileWriter&) = delete;
  SyncedFileWriter& operator=(const SyncedFileWriter&) = delete;
  ~SyncedFileWriter();

  // Creates the file private to the user, or truncates it.
  std::error_code create(const std::filesystem::path& path) noexcept;
  std::error_code append(std::string_view bytes) noexcept;
  // Flushes and closes; a write may only be known to have failed here.
  std::error_code commit() noexcept;

 private:
  int fd_ = -1;
  std::filesystem::path path_;
};

// Flushes a folder's entries (a rename or delete inside it) to the disk. A folder that does not exist
// has nothing to flush, and a file system that cannot sync a folder is not a failure.
std::error_code sync_folder(const std::filesystem::path& folder) noexcept;

// A regular file read from start to end in pieces of the caller's size.
class SequentialFile {
 public:
  SequentialFile() = default;
  SequentialFile(const SequentialFile&) = delete;
  SequentialFile& operator=(const SequentialFile&) = delete;
  ~SequentialFile();

  // Fails for anything but a regular file.
  std::error_code open(const std::filesystem::path& path) noexcept;
  // The size when opened. Store files are replaced by rename, never changed in place, so the open
  // file keeps this size.
  std::uint64_t size() const noexcept { return size_; }
  // Reads until `buffer` is full or the file ends; the number of bytes read is in `filled`.
  std::error_code fill(std::span<char> buffer, std::size_t& filled) noexcept;

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

}  // namespace orvale::ingest
