/*
 * Finds the central directory of a zip file by reading the file directly with pread, and gives
 * each record's raw name and local header offset. end_record_candidates scans the file's tail for
 * end-record signatures. read_directory_records turns one candidate into records: directory_place
 * follows the ZIP64 locator when a 32-bit field is saturated, and zip64_offset resolves deferred
 * offsets. local_header_readable then checks one header. Every read goes through read_at, which
 * bounds it by the given file size, and any failure gives nothing rather than partial records.
 */
#include "orvale-ingest/zip/central_directory.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace orvale::ingest::zip {
namespace {

constexpr std::uint64_t kEndRecordSize = 22;
constexpr std::uint64_t kMaxCommentSize = 65'535;
constexpr std::uint64_t kZip64LocatorSize = 20;
constexpr std::uint64_t kZip64EndRecordSize = 56;
constexpr std::uint64_t kDirectoryRecordSize = 46;
constexpr std::uint64_t kLocalHeaderSize = 30;
constexpr std::uint16_t kZip64ExtraId = 0x0001;

constexpr std::string_view kEndSignature{"PK\x05\x06", 4};
constexpr std::string_view kZip64LocatorSignature{"PK\x06\x07", 4};
constexpr std::string_view kZip64EndSignature{"PK\x06\x06", 4};
constexpr std::string_view kDirectorySignature{"PK\x01\x02", 4};
constexpr std::string_view kLocalSignature{"PK\x03\x04", 4};

// Exactly `length` bytes at `offset`, or nothing.
std::optional<std::string> read_at(int fd, std::uint64_t size, std::uint64_t offset, std::uint64_t length) {
  // Comparing offset first keeps size - offset from wrapping; together the two tests ensure offset
  // + length never passes size.
  if (offset > size || length > size - offset) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    // Zero means the file ended before `length` bytes came, for example after it shrank, and that
    // too gives nothing.
    if (n <= 0) return std::nullopt;
    done += static_cast<std::size_t>(n);
  }
  return bytes;
}

// Little-endian fields of a record whose length was checked before.
std::uint64_t field(std::string_view bytes, std::size_t at, std::size_t width) {
  std::uint64_t value = 0;
  // Walks from the highest byte down, shifting each in: bytes 34 12 with width 2 give 0x1234.
  for (std::size_t i = width; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

struct DirectoryPlace {
  std::uint64_t entries;
  std::uint64_t offset;
  std::uint64_t length;
};

// Where the directory lies, from the end record or, when that defers to it, the ZIP64 one.
std::optional<DirectoryPlace> directory_place(int fd, std::uint64_t size, std::uint64_t end_record) {
  const auto end = read_at(fd, size, end_record, kEndRecordSize);
  if (!end) return std::nullopt;
  DirectoryPlace place{field(*end, 10, 2), field(*end, 16, 4), field(*end, 12, 4)};
  // All ones in any of the three fields means its real value sits in the ZIP64 end record.
  if (place.entries != 0xFFFF && place.offset != 0xFFFF'FFFF && place.length != 0xFFFF'FFFF) return place;
  // The ZIP64 locator lies immediately before the end record, so an end record closer than 20
  // bytes to the start cannot have one.
  if (end_record < kZip64LocatorSize) return std::nullopt;
  const auto locator = read_at(fd, size, end_record - kZip64LocatorSize, kZip64LocatorSize);
  if (!locator || !locator->starts_with(kZip64LocatorSignature)) return std::nullopt;
  const auto end64 = read_at(fd, size, field(*locator, 8, 8), kZip64EndRecordSize);
  if (!end64 || !end64->starts_with(kZip64EndSignature)) return std::nullopt;
  // The ZIP64 end record gives entries at byte 32, length at 40 and offset at 48, all as 64-bit
  // values.
  return DirectoryPlace{field(*end64, 32, 8), field(*end64, 48, 8), field(*end64, 40, 8)};
}

// The local header offset of a record whose 32-bit field defers to its ZIP64 extra field; there the
// values stand in a fixed order, each only when its own 32-bit field is all ones.
std::optional<std::uint64_t> zip64_offset(std::string_view record, std::string_view extra) {
  std::size_t skip = 0;
  // The ZIP64 field holds only the values whose 32-bit fields are saturated, in the order
  // uncompressed size, compressed size, offset; with both sizes saturated the offset starts 16
  // bytes into the field's data, at extra byte 20.
  if (field(record, 24, 4) == 0xFFFF'FFFF) skip += 8;  // uncompressed size
  if (field(record, 20, 4) == 0xFFFF'FFFF) skip += 8;  // compressed size
  while (extra.size() >= 4) {
    const auto id = field(extra, 0, 2);
    const auto length = field(extra, 2, 2);
    // A block that claims more bytes than remain ends the search with nothing, rather than reading
    // past the extra field.
    if (length > extra.size() - 4) return std::nullopt;
    if (id == kZip64ExtraId) {
      if (skip + 8 > length) return std::nullopt;
      return field(extra, 4 + skip, 8);
    }
    extra.remove_prefix(4 + length);
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::uint64_t> end_record_candidates(int fd, std::uint64_t size) {
  std::vector<std::uint64_t> found;
  if (size < kEndRecordSize) return found;
  // The end record is at least 22 bytes and may be followed by a comment of up to 65,535 bytes, so
  // it must start within the last 65,557 bytes.
  const std::uint64_t tail_length = std::min(size, kEndRecordSize + kMaxCommentSize);
  const std::uint64_t tail_start = size - tail_length;
  const auto tail = read_at(fd, size, tail_start, tail_length);
  if (!tail) return found;
  // Starts at the last place where a 22-byte record fits and counts down to 0, so the candidates
  // nearest the end come first; in a 100-byte file the first position tried is 78.
  for (std::size_t at = tail->size() - kEndRecordSize + 1; at-- > 0;) {
    if (std::string_view(*tail).substr(at, 4) == kEndSignature) found.push_back(tail_start + at);
  }
  return found;
}

std::optional<std::vector<DirectoryRecord>> read_directory_records(int fd, std::uint64_t size, std::uint64_t end_record) {
  const auto place = directory_place(fd, size, end_record);
  // Each record takes at least 46 bytes, so the stated count cannot ask for more than the file holds.
  if (!place || place->offset > end_record || place->length > end_record - place->offset ||
      place->entries > place->length / kDirectoryRecordSize) {
    return std::nullopt;
  }
  const auto directory = read_at(fd, size, place->offset, place->length);
  if (!directory) return std::nullopt;
  std::string_view rest = *directory;
  std::vector<DirectoryRecord> records;
  records.reserve(static_cast<std::size_t>(place->entries));
  for (std::uint64_t i = 0; i < place->entries; ++i) {
    if (rest.size() < kDirectoryRecordSize || !rest.starts_with(kDirectorySignature)) return std::nullopt;
    const std::size_t name_length = field(rest, 28, 2);
    const std::size_t extra_length = field(rest, 30, 2);
    const std::size_t comment_length = field(rest, 32, 2);
    const std::size_t total = kDirectoryRecordSize + name_length + extra_length + comment_length;
    if (rest.size() < total) return std::nullopt;
    DirectoryRecord& record = records.emplace_back();
    record.raw_name = rest.substr(kDirectoryRecordSize, name_length);
    record.local_header_offset = field(rest, 42, 4);
    // An offset of all ones defers to the ZIP64 block in the extra field after the name; a
    // deferral that cannot be resolved drops the whole directory.
    if (record.local_header_offset == 0xFFFF'FFFF) {
      const auto offset = zip64_offset(rest, rest.substr(kDirectoryRecordSize + name_length, extra_length));
      if (!offset) return std::nullopt;
      record.local_header_offset = *offset;
    }
    rest.remove_prefix(total);
  }
  return records;
}

bool local_header_readable(int fd, std::uint64_t size, std::uint64_t offset) {
  const auto header = read_at(fd, size, offset, kLocalHeaderSize);
  if (!header || !header->starts_with(kLocalSignature)) return false;
  const std::uint64_t variable = field(*header, 26, 2) + field(*header, 28, 2);
  // read_at already proved that offset + 30 <= size, so this subtraction cannot wrap; the name and
  // extra lengths must fit in what remains.
  return variable <= size - offset - kLocalHeaderSize;
}

}  // namespace orvale::ingest::zip
