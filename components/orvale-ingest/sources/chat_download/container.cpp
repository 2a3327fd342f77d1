/*
 * Opens a chat-service download as a set of members, then hands them to service detection. A file
 * is sniffed: a "PK" start is read as a zip, a "ustar" magic as a tar, and anything else becomes
 * one loose member. Tar members are slices of one buffer kept alive by a shared owner. Zip members
 * are entry indices into a shared archive. A folder is walked depth-first, with each directory's
 * entries sorted by name bytes, skipping hidden names and adding only files the member filter
 * accepts.
 */
#include "orvale-ingest/sources/chat_download/container.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include "orvale-ingest/text/unicode.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {
namespace {

// Enough bytes to reach the tar magic, which is 5 bytes at offset 257.
constexpr std::size_t kSniffSize = 262;
// Tar headers and the padding after each member are counted in units of this size.
constexpr std::size_t kTarBlock = 512;

IngestError could_not_open() { return IngestError::Unreadable{std::string(kCouldNotOpenExport)}; }

std::string backslashes_to_slashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// A header field up to its first NUL, as text.
std::string tar_field(std::string_view header, std::size_t offset, std::size_t length) {
  // The field is cut at its first NUL and then made valid UTF-8, replacing bad bytes.
  std::string_view field = header.substr(offset, length);
  if (const auto nul = field.find('\0'); nul != std::string_view::npos) field = field.substr(0, nul);
  return utf8::to_valid_lossy(field);
}

// The size field: octal digits after an optional "+", surrounding white space ignored.
std::optional<std::uint64_t> tar_size(std::string_view header) {
  // The tar size field is 12 bytes at offset 124.
  const std::string field = tar_field(header, 124, 12);
  std::string_view digits = unicode::trim(field);
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  std::uint64_t size = 0;
  for (const char c : digits) {
    if (c < '0' || c > '7') return std::nullopt;
    // If `size` exceeds a value that can take one more octal digit, the next `size * 8` would
    // overflow, so the field is rejected instead.
    if (size > (UINT64_MAX >> 3)) return std::nullopt;
    size = size * 8 + static_cast<std::uint64_t>(c - '0');
  }
  return size;
}

// `owner` holds the buffer that `bytes` views, and each member slice keeps a share of it.
ChatResult<ChatMembers> tar_members(std::shared_ptr<const void> owner, std::string_view bytes) {
  ChatMembers members;
  std::size_t at = 0;
  // The loop runs only while a whole header block remains; a shorter tail ends the walk quietly.
  while (bytes.size() - at >= kTarBlock) {
    const std::string_view header = bytes.substr(at, kTarBlock);
    // An all-zero header marks the end of the archive.
    if (std::all_of(header.begin(), header.end(), [](char c) { return c == '\0'; })) break;
    const auto size = tar_size(header);
    // One malformed size fails the whole archive, not just that member.
    if (!size) return std::unexpected(could_not_open());
    std::string name = tar_field(header, 0, 100);
    // A non-empty prefix field (155 bytes at offset 345) is joined to the name with '/'.
    if (const std::string prefix = tar_field(header, 345, 155); !prefix.empty()) name = prefix + "/" + name;
    const std::size_t data_at = at + kTarBlock;
    // A member's data must lie wholly within the buffer.
    if (*size > bytes.size() - data_at) return std::unexpected(could_not_open());
    const char type = header[156];
    // Only regular-file entries (type '\0' or '0') whose names pass the member filter are kept;
    // directories, links and other types are skipped but still stepped over.
    if ((type == '\0' || type == '0') && is_chat_download_member(name)) {
      members.add_slice(std::move(name), owner, bytes.substr(data_at, static_cast<std::size_t>(*size)));
    }
    // The data is rounded up to whole blocks: a 700-byte member takes 1024 bytes before the next
    // header.
    const std::uint64_t padded = (*size + kTarBlock - 1) / kTarBlock * kTarBlock;
    if (padded > bytes.size() - data_at) break;  // the last member's padding may be cut off
    at = data_at + static_cast<std::size_t>(padded);
  }
  return members;
}

// Up to `buffer.size()` bytes from the start of the file, then back to the start.
std::optional<std::size_t> sniff(int fd, std::span<char> buffer) {
  // Retries a read interrupted by a signal and stops early at end of file, so a file shorter than
  // the buffer gives a smaller count.
  std::size_t filled = 0;
  while (filled < buffer.size()) {
    const ssize_t got = ::read(fd, buffer.data() + filled, buffer.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  // The rewind lets later readers start at byte 0; if it fails, the sniff counts as failed.
  if (::lseek(fd, 0, SEEK_SET) != 0) return std::nullopt;
  return filled;
}

}  // namespace

ChatResult<ChatMembers> read_tar_members(std::shared_ptr<const MappedFile> tar) {
  // The view is taken before `tar` is moved into the owner, which then keeps the mapping alive for
  // the slices.
  const std::string_view bytes = tar->bytes();
  return tar_members(std::move(tar), bytes);
}

ChatResult<ChatMembers> read_tar_members(std::string_view bytes) {
  // The bytes are copied into a shared string, so the slices outlive the caller's buffer.
  auto owner = std::make_shared<const std::string>(bytes);
  const std::string_view view = *owner;
  return tar_members(std::move(owner), view);
}

ChatResult<ChatMembers> read_zip_members(zip::File file) {
  auto archive = zip::Archive::open(std::move(file));
  if (!archive) return std::unexpected(could_not_open());
  auto shared = std::make_shared<const zip::Archive>(std::move(*archive));
  ChatMembers members;
  for (std::uint64_t i = 0; i < shared->size(); ++i) {
    const auto entry = shared->entry(i);
    if (!entry) return std::unexpected(could_not_open());
    if (entry->is_directory) continue;
    // Names are made valid UTF-8 and use '/' as the separator, matching tar and folder names.
    std::string name = backslashes_to_slashes(utf8::to_valid_lossy(entry->name));
    // Names ending in '/' are treated as directories even when the entry does not say so.
    if (name.ends_with('/') || !is_chat_download_member(name)) continue;
    // Only the entry index and size are recorded; data is read later through the archive set
    // below.
    members.add_zip_entry(std::move(name), i, entry->size);
  }
  members.set_archive(std::move(shared));
  return members;
}

ChatResult<ChatDownloadImport> open_chat_download(std::string_view file_name, zip::File file,
                                                  const ChatDownloadReaders& readers) {
  // An empty file handle fails before anything is read.
  if (!file) return std::unexpected(could_not_open());
  const int fd = ::fileno(file.get());
  char head[kSniffSize];
  const auto sniffed = sniff(fd, head);
  if (!sniffed) return std::unexpected(could_not_open());
  ChatResult<ChatMembers> members;
  // Two bytes suffice for the zip test; the tar test below needs the full sniff.
  if (*sniffed >= 2 && head[0] == 'P' && head[1] == 'K') {
    members = read_zip_members(std::move(file));
  } else {
    auto mapped = MappedFile::map(fd, {});
    if (!mapped) return std::unexpected(could_not_open());
    if (*sniffed == kSniffSize && std::string_view(head + 257, 5) == "ustar") {
      members = read_tar_members(std::move(*mapped));
    } else {
      const std::string_view bytes = (*mapped)->bytes();
      ChatMembers loose;
      // A file that is neither zip nor tar becomes one member named by `file_name`, without
      // passing through the member filter.
      loose.add_slice(std::string(file_name), std::move(*mapped), bytes);
      members = std::move(loose);
    }
  }
  if (!members) return std::unexpected(members.error());
  return detect_chat_download(std::move(*members), readers);
}

ChatResult<ChatMembers> list_chat_download_members(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  ChatMembers members;
  members.set_folder(folder);
  // An explicit stack walks the tree; subdirectories found last in a directory are visited first.
  std::vector<fs::path> stack{folder};
  while (!stack.empty()) {
    const fs::path current = std::move(stack.back());
    stack.pop_back();
    std::error_code ec;
    fs::directory_iterator it(current, ec);
    // Errors report the root `folder`, not the subdirectory that failed.
    if (ec) return std::unexpected(IngestError::Io{folder, ec});
    // Sorted by name bytes so that "the first of equals" does not depend on the disk.
    std::vector<fs::directory_entry> entries;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
      if (ec) return std::unexpected(IngestError::Io{folder, ec});
      entries.push_back(*it);
    }
    if (ec) return std::unexpected(IngestError::Io{folder, ec});
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
      return a.path().filename().native() < b.path().filename().native();
    });
    for (const auto& entry : entries) {
      // Names starting with '.' are skipped, directories included, so hidden folders are never
      // entered.
      if (utf8::to_valid_lossy(entry.path().filename().native()).starts_with('.')) continue;
      // The entry's own status, not its link target's, so a link to a folder is not a directory
      // here.
      const fs::file_status own = entry.symlink_status(ec);
      if (ec) return std::unexpected(IngestError::Io{folder, ec});
      if (fs::is_directory(own)) {
        stack.push_back(entry.path());
        continue;
      }
      // Linked folders are not entered; links to files are read; devices, pipes and sockets are no members.
      if (!fs::is_regular_file(entry.status(ec))) continue;
      const std::string full = backslashes_to_slashes(utf8::to_valid_lossy(entry.path().native()));
      // The filter sees the full path with '/' separators.
      if (!is_chat_download_member(full)) continue;
      const fs::path relative = entry.path().lexically_relative(folder);
      // A path whose relative form is empty or starts with ".." lies outside `folder`, so its full
      // path is used as the name instead.
      const bool inside = !relative.empty() && *relative.begin() != "..";
      std::string name = inside ? backslashes_to_slashes(utf8::to_valid_lossy(relative.native())) : full;
      members.add_file(std::move(name), entry.path());
    }
  }
  return members;
}

ChatResult<ChatDownloadImport> list_chat_download_folder(const std::filesystem::path& folder,
                                                         const ChatDownloadReaders& readers) {
  auto members = list_chat_download_members(folder);
  if (!members) return std::unexpected(members.error());
  return detect_chat_download(std::move(*members), readers);
}

}  // namespace orvale::ingest
