/*
 * Wraps libzip for read-only use. Archive::open hands a stdio file to a libzip source and opens
 * the archive. It then walks the central directory a second time through the same descriptor to
 * record each member's local header offset. entry, open_member and MemberReader::read pass
 * straight to libzip by index. from_libzip turns each libzip failure into a std::error_code: an
 * errno in the generic category, or a libzip code in the zip category.
 */
#include "orvale-ingest/zip/zip_archive.hpp"

#include <sys/stat.h>
#include <zip.h>

#include <cerrno>
#include <string>
#include <utility>

#include "orvale-ingest/zip/central_directory.hpp"

namespace orvale::ingest::zip {
namespace {

class ZipCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "zip"; }
  std::string message(int code) const override {
    zip_error_t error;
    zip_error_init(&error);
    zip_error_set(&error, code, 0);
    const bool has_system_part = zip_error_system_type(&error) != ZIP_ET_NONE;
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    // A system-typed code carries no system error here; libzip would append the text of error 0.
    if (has_system_part) {
      // Keeps only the text before the last ": ", which is the libzip message without the appended
      // system text.
      if (const auto colon = text.rfind(": "); colon != std::string::npos) text.resize(colon);
    }
    return text;
  }
};

// Operating-system failures keep their errno so they read like any other file error.
std::error_code from_libzip(const zip_error_t* error) noexcept {
  const int system = zip_error_code_system(error);
  // Only a system-typed error with a nonzero errno becomes a generic code; a zero errno falls
  // through to the libzip code.
  if (zip_error_system_type(error) == ZIP_ET_SYS && system != 0) return {system, std::generic_category()};
  const int code = zip_error_code_zip(error);
  // A failure reported as ZIP_ER_OK would make an error_code of value 0, which tests as no error,
  // so it is reported as internal instead.
  return make_zip_error(code == ZIP_ER_OK ? ZIP_ER_INTERNAL : code);
}

bool ends_with_separator(std::string_view name) noexcept {
  return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

}  // namespace

const std::error_category& zip_category() noexcept {
  static const ZipCategory category;
  return category;
}

std::error_code make_zip_error(int libzip_code) noexcept { return {libzip_code, zip_category()}; }

std::expected<File, std::error_code> open_file(const std::filesystem::path& path) {
  // "e": close on exec, so no child process inherits the user's file.
  File file(std::fopen(path.c_str(), "rbe"));
  if (!file) return std::unexpected(std::error_code(errno, std::generic_category()));
  return file;
}

std::expected<Archive, std::error_code> Archive::open(File file) {
  // The descriptor is taken before the FILE is handed over, and it stays usable while libzip's
  // source keeps that FILE open.
  const int fd = ::fileno(file.get());
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::unexpected(std::error_code(errno, std::generic_category()));
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_filep_create(file.get(), 0, -1 /* to the end */, &error);
  if (source == nullptr) {
    const auto code = from_libzip(&error);
    zip_error_fini(&error);
    return std::unexpected(code);
  }
  file.release();  // the source closes it from here on
  ::zip* handle = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (handle == nullptr) {
    // On failure the source is still owned here, and freeing it also closes the file.
    zip_source_free(source);
    const auto code = from_libzip(&error);
    zip_error_fini(&error);
    return std::unexpected(code);
  }
  zip_error_fini(&error);
  Archive archive(handle, fd, static_cast<std::uint64_t>(info.st_size));
  // A failed walk leaves the offsets empty, and opening still succeeds.
  archive.locate_local_headers();
  return archive;
}

// The directory is walked a second time, apart from libzip, only for the offsets it keeps to
// itself; the walk counts only when it found the same members, by raw name, in the same order.
void Archive::locate_local_headers() {
  const std::uint64_t count = size();
  const auto same_members = [&](const std::vector<DirectoryRecord>& records) {
    if (records.size() != count) return false;
    for (std::uint64_t i = 0; i < count; ++i) {
      // Raw names are compared because the second walk keeps names undecoded.
      const char* name = zip_get_name(handle_, i, ZIP_FL_ENC_RAW);
      if (name == nullptr || records[i].raw_name != name) return false;
    }
    return true;
  };
  const auto records = read_central_directory(fd_, file_size_, same_members);
  // With no matching directory the offsets stay empty, and every header then counts as readable.
  if (!records) return;
  local_header_offsets_.reserve(records->size());
  for (const DirectoryRecord& record : *records) local_header_offsets_.push_back(record.local_header_offset);
}

bool Archive::local_header_readable(std::uint64_t index) const {
  // Indexes past the known offsets are taken as readable, including every index when no offsets
  // were found.
  if (index >= local_header_offsets_.size()) return true;
  // pread leaves the descriptor's file position alone, so this read does not move where libzip's
  // stream reads.
  return zip::local_header_readable(fd_, file_size_, local_header_offsets_[index]);
}

std::expected<Archive, std::error_code> Archive::open(const std::filesystem::path& path) {
  auto file = open_file(path);
  if (!file) return std::unexpected(file.error());
  return open(std::move(*file));
}

// The source is left with a null handle and fd -1, so its destructor discards nothing.
Archive::Archive(Archive&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      fd_(std::exchange(other.fd_, -1)),
      file_size_(other.file_size_),
      local_header_offsets_(std::move(other.local_header_offsets_)) {}

Archive& Archive::operator=(Archive&& other) noexcept {
  if (this != &other) {
    // The archive held so far is discarded first; zip_discard closes it without writing anything.
    if (handle_ != nullptr) zip_discard(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
    fd_ = std::exchange(other.fd_, -1);
    file_size_ = other.file_size_;
    local_header_offsets_ = std::move(other.local_header_offsets_);
  }
  return *this;
}

Archive::~Archive() {
  if (handle_ != nullptr) zip_discard(handle_);
}

std::uint64_t Archive::size() const noexcept {
  const zip_int64_t n = zip_get_num_entries(handle_, 0);
  // A negative count from libzip reads as an empty archive.
  return n < 0 ? 0 : static_cast<std::uint64_t>(n);
}

std::optional<Entry> Archive::entry(std::uint64_t index) const {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(handle_, index, 0, &stat) != 0) return std::nullopt;
  constexpr zip_uint64_t kNeeded = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_CRC;
  // A record that lacks a valid name, size or CRC is treated as unreadable.
  if ((stat.valid & kNeeded) != kNeeded || stat.name == nullptr) return std::nullopt;
  Entry entry;
  entry.name = stat.name;
  entry.size = stat.size;
  entry.crc32 = stat.crc;
  entry.is_directory = ends_with_separator(entry.name);
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  // Only Unix-made entries carry a mode, which sits in the upper 16 bits of the external
  // attributes.
  if (zip_file_get_external_attributes(handle_, index, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX) {
    entry.is_symlink = ((attributes >> 16) & S_IFMT) == S_IFLNK;
  }
  return entry;
}

std::expected<MemberReader, std::error_code> Archive::open_member(std::uint64_t index) const {
  ::zip_file* file = zip_fopen_index(handle_, index, 0);
  if (file == nullptr) {
    const auto code = from_libzip(zip_get_error(handle_));
    // The archive's error is cleared once copied, so a later failure does not report it again.
    zip_error_clear(handle_);
    return std::unexpected(code);
  }
  return MemberReader(file);
}

MemberReader::MemberReader(MemberReader&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

MemberReader& MemberReader::operator=(MemberReader&& other) noexcept {
  if (this != &other) {
    if (handle_ != nullptr) zip_fclose(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

MemberReader::~MemberReader() {
  if (handle_ != nullptr) zip_fclose(handle_);
}

std::expected<std::size_t, std::error_code> MemberReader::read(std::span<char> buffer) {
  // zip_fread gives at most buffer.size() bytes, and 0 once the member ends.
  const zip_int64_t n = zip_fread(handle_, buffer.data(), buffer.size());
  if (n < 0) return std::unexpected(from_libzip(zip_file_get_error(handle_)));
  return static_cast<std::size_t>(n);
}

}  // namespace orvale::ingest::zip
