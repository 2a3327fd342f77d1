#pragma once
// Read-only access to a zip archive through its central directory: the walk over the members
// (name, sizes, CRC-32, kind) and streaming one member's decompressed bytes by index.
#include <cstdint>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

struct zip;
struct zip_file;

namespace orvale::ingest::zip {

// Errors of the zip reader (libzip's codes); failures of the operating system that it reports
// come as `std::generic_category` codes instead.
const std::error_category& zip_category() noexcept;
std::error_code make_zip_error(int libzip_code) noexcept;

struct FileCloser {
  void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// An opened file for reading, or the system's error.
std::expected<File, std::error_code> open_file(const std::filesystem::path& path);

// One central-directory record.
struct Entry {
  std::string_view name;  // as the reader decodes it (UTF-8, or CP437 converted); valid until the archive closes
  std::uint64_t size = 0;  // uncompressed, as stated
  std::uint32_t crc32 = 0;
  bool is_directory = false;  // the name ends in "/" or "\"
  bool is_symlink = false;    // Unix mode bits say symbolic link
};

class MemberReader;

class Archive {
 public:
  // Reads the central directory of the file, taking it over; any failure is the reader's error.
  static std::expected<Archive, std::error_code> open(File file);
  static std::expected<Archive, std::error_code> open(const std::filesystem::path& path);

  Archive(Archive&&) noexcept;
  Archive& operator=(Archive&&) noexcept;
  ~Archive();

  std::uint64_t size() const noexcept;
  // The record at `index` in archive order; none when it cannot be read.
  std::optional<Entry> entry(std::uint64_t index) const;
  // Opens the member for reading its decompressed bytes. Encrypted members, unsupported methods
  // and damaged headers fail here.
  std::expected<MemberReader, std::error_code> open_member(std::uint64_t index) const;
  // Whether the member's local header can be read where the central directory puts it (its
  // signature, its name and extra field within the file). libzip reads the data past a damaged
  // one as if it were sound. Also true when the directory could not be walked apart from libzip.
  bool local_header_readable(std::uint64_t index) const;

 private:
  Archive(::zip* handle, int fd, std::uint64_t file_size) noexcept
      : handle_(handle), fd_(fd), file_size_(file_size) {}
  void locate_local_headers();

  ::zip* handle_ = nullptr;
  int fd_ = -1;  // the file libzip reads, for reading local headers beside it
  std::uint64_t file_size_ = 0;
  std::vector<std::uint64_t> local_header_offsets_;  // by member index; empty when unknown
};

class MemberReader {
 public:
  MemberReader(MemberReader&&) noexcept;
  MemberReader& operator=(MemberReader&&) noexcept;
  ~MemberReader();

  // Fills the front of `buffer`; 0 at the end. A damaged stream or a CRC mismatch at the end fails.
  std::expected<std::size_t, std::error_code> read(std::span<char> buffer);

 private:
  friend class Archive;
  explicit MemberReader(::zip_file* handle) noexcept : handle_(handle) {}
  ::zip_file* handle_ = nullptr;
};

}  // namespace orvale::ingest::zip
