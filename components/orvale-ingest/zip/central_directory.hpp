#pragma once
// Where each member's local header lies, read from the central directory. libzip keeps these
// offsets to itself and, opening a member, reads past a local header without checking it; the
// archive uses this walk to tell which local headers can be read at all.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvale::ingest::zip {

struct DirectoryRecord {
  std::string raw_name;  // as stored, undecoded
  std::uint64_t local_header_offset = 0;
};

// The records of one central directory of the file behind `fd` (`size` bytes), for the
// end-of-directory record at each candidate position from the end of the file backwards:
// `accept` decides whether the records are the ones meant (the zip reader's own). Nothing when no
// candidate is accepted. Memory stays within the directory's stated size, which is checked
// against the file's.
template <class Accept>
std::optional<std::vector<DirectoryRecord>> read_central_directory(int fd, std::uint64_t size, const Accept& accept);

// Reads the records of the directory whose end record starts at `end_record` (a position in the
// file); nothing when they cannot be read.
std::optional<std::vector<DirectoryRecord>> read_directory_records(int fd, std::uint64_t size, std::uint64_t end_record);

// The positions of "PK\5\6" in the last 65,557 bytes of the file, from the end backwards.
std::vector<std::uint64_t> end_record_candidates(int fd, std::uint64_t size);

// Whether a local header can be read at `offset`: its signature, and its name and extra field
// inside the file.
bool local_header_readable(int fd, std::uint64_t size, std::uint64_t offset);

template <class Accept>
std::optional<std::vector<DirectoryRecord>> read_central_directory(int fd, std::uint64_t size, const Accept& accept) {
  for (const std::uint64_t candidate : end_record_candidates(fd, size)) {
    auto records = read_directory_records(fd, size, candidate);
    if (records && accept(*records)) return records;
  }
  return std::nullopt;
}

}  // namespace orvale::ingest::zip
