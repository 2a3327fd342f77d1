#pragma once
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace orvale::ingest {

// Writes `bytes` as the whole content of `path` (created private to the user, or truncated) and
// flushes it to the disk before returning, so that a rename that follows never exposes a file whose
// data the system has not kept. A failure removes the partly written file.
std::error_code write_file_synced(const std::filesystem::path& path, std::string_view bytes) noexcept;

// Flushes a folder's entries (a rename or delete inside it) to the disk. Best effort: some file
// systems cannot sync a folder, and the data itself is already safe.
void sync_folder(const std::filesystem::path& folder) noexcept;

// A file read from start to end in pieces of the caller's size.
class SequentialFile {
 public:
  SequentialFile() = default;
  SequentialFile(const SequentialFile&) = delete;
  SequentialFile& operator=(const SequentialFile&) = delete;
  ~SequentialFile();
  std::error_code open(const std::filesystem::path& path) noexcept;
  // Reads until `buffer` is full or the file ends; the number of bytes read is in `filled`.
  std::error_code fill(std::span<char> buffer, std::size_t& filled) noexcept;

 private:
  int fd_ = -1;
};

// The whole content of a regular file, or nothing when it cannot be read for any reason.
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

}  // namespace orvale::ingest
