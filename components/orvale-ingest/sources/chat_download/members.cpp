/*
 * Holds the member list of a chat download and fetches each member's bytes on demand, based on
 * where the member lives: memory, a slice of something already held, a folder file that is
 * memory-mapped, or a zip entry that is inflated whole. The container readers fill the list
 * through the `add_*` builders and `set_archive` or `set_folder`; a zip entry needs `set_archive`
 * before `bytes` can read it. Nothing is cached, so each call to `bytes` maps or inflates again,
 * and the result stays valid only as long as the returned `MemberBytes` keeps its owner alive.
 */
#include "orvale-ingest/sources/chat_download/members.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/sources/chat_download/x_dms.hpp"
#include "orvale-ingest/zip/zip_archive.hpp"

namespace orvale::ingest {
namespace {

// A stated size is trusted for the first allocation only up to this.
constexpr std::uint64_t kInitialBufferLimit = 64u << 20;
// No member of a chat download is larger; one that inflates beyond is a bomb.
constexpr std::uint64_t kLargestMember = 2ull << 30;

// Every zip failure collapses into this one unreadable-export error.
IngestError could_not_open() { return IngestError::Unreadable{std::string(kCouldNotOpenExport)}; }

// `errno` must be read straight after the failing call, before anything else can overwrite it.
std::error_code last_error() { return {errno, std::generic_category()}; }

// The member inflated whole. Data beyond or short of the stated size, a CRC mismatch or more than
// the largest member size is a damaged archive.
ChatResult<std::string> inflate(const zip::Archive& archive, std::uint64_t index, std::uint64_t stated) {
  // A stated size above 2 GiB is refused before any reading is done.
  if (stated > kLargestMember) return std::unexpected(could_not_open());
  auto reader = archive.open_member(index);
  if (!reader) return std::unexpected(could_not_open());
  // The first buffer is the stated size, capped at 64 MiB. A stated size of 100 MiB starts at 64
  // MiB and grows once to 100 MiB plus one byte.
  std::string bytes(static_cast<std::size_t>(std::min(stated, kInitialBufferLimit)), '\0');
  std::size_t filled = 0;
  for (;;) {
    // The buffer doubles when full but never grows beyond stated + 1. With a stated size of 0 it
    // grows to 1 byte, so the reader can still report data past the end.
    if (filled == bytes.size()) {
      // One byte past the stated size tells a member that runs long.
      const std::size_t want = std::min<std::uint64_t>(stated + 1, std::max<std::uint64_t>(bytes.size() * 2, 1));
      if (want == bytes.size()) return std::unexpected(could_not_open());
      bytes.resize(want);
    }
    const auto got = reader->read(std::span<char>(bytes.data() + filled, bytes.size() - filled));
    if (!got) return std::unexpected(could_not_open());
    // A read of zero bytes means the member's data is finished.
    if (*got == 0) break;
    filled += *got;
    // Reading stops as soon as the data passes the stated size, so an oversized member never grows
    // the buffer further.
    if (filled > stated) return std::unexpected(could_not_open());
  }
  // A member that ends short of its stated size is refused as well; the buffer is then cut down to
  // the bytes actually read.
  if (filled != stated) return std::unexpected(could_not_open());
  bytes.resize(filled);
  return bytes;
}

}  // namespace

MemberBytes MemberBytes::owning(std::string bytes) {
  auto owner = std::make_shared<const std::string>(std::move(bytes));
  // The view is taken from the shared string, whose characters do not move when the pointer is
  // moved into the result.
  const std::string_view view = *owner;
  return MemberBytes(view, std::move(owner));
}

ChatResult<std::shared_ptr<const MappedFile>> MappedFile::map(int fd, const std::filesystem::path& error_path) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::unexpected(IngestError::Io{error_path, last_error()});
  // Only regular files are mapped; anything else fails with `invalid_argument`.
  if (!S_ISREG(info.st_mode)) return std::unexpected(IngestError::Io{error_path, std::make_error_code(std::errc::invalid_argument)});
  const auto size = static_cast<std::size_t>(info.st_size);
  // An empty file is not mapped at all, because mmap rejects a length of zero. It gets a null
  // pointer and size 0 instead.
  if (size == 0) return std::shared_ptr<const MappedFile>(new MappedFile(nullptr, 0));
  void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (data == MAP_FAILED) return std::unexpected(IngestError::Io{error_path, last_error()});
  return std::shared_ptr<const MappedFile>(new MappedFile(static_cast<const char*>(data), size));
}

MappedFile::~MappedFile() {
  // The null pointer of an empty file is never passed to munmap.
  if (data_) ::munmap(const_cast<char*>(data_), size_);
}

ChatMembers ChatMembers::in_memory(std::vector<std::pair<std::string, std::string>> members) {
  ChatMembers list;
  for (auto& [name, bytes] : members) {
    auto owner = std::make_shared<const std::string>(std::move(bytes));
    Entry e;
    e.name = std::move(name);
    e.where = Entry::Where::memory;
    // The view points into the string that `owner` keeps alive, so the memory member's bytes stay
    // valid as long as the entry does.
    e.slice = *owner;
    e.owner = std::move(owner);
    list.entries_.push_back(std::move(e));
  }
  return list;
}

void ChatMembers::add_slice(std::string name, std::shared_ptr<const void> owner, std::string_view bytes) {
  Entry e;
  e.name = std::move(name);
  e.where = Entry::Where::slice;
  e.slice = bytes;
  e.owner = std::move(owner);
  entries_.push_back(std::move(e));
}

void ChatMembers::add_file(std::string name, std::filesystem::path path) {
  Entry e;
  e.name = std::move(name);
  e.where = Entry::Where::file;
  e.path = std::move(path);
  entries_.push_back(std::move(e));
}

void ChatMembers::add_zip_entry(std::string name, std::uint64_t index, std::uint64_t stated_size) {
  Entry e;
  e.name = std::move(name);
  e.where = Entry::Where::zip;
  e.zip_index = index;
  e.stated_size = stated_size;
  entries_.push_back(std::move(e));
}

ChatResult<MemberBytes> ChatMembers::bytes(std::size_t index) const {
  // The index is not checked; it must be below `size()`.
  const Entry& e = entries_[index];
  switch (e.where) {
    case Entry::Where::slice:
    // Slice and memory members share their owner, so nothing is copied.
    case Entry::Where::memory: return MemberBytes(e.slice, e.owner);
    case Entry::Where::zip: {
      // Without an archive set, a zip entry fails with the could-not-open error.
      if (!archive_) return std::unexpected(could_not_open());
      auto inflated = inflate(*archive_, e.zip_index, e.stated_size);
      if (!inflated) return std::unexpected(inflated.error());
      return MemberBytes::owning(std::move(*inflated));
    }
    case Entry::Where::file: {
      // `O_NONBLOCK` stops open from waiting on a special file such as a FIFO, which the
      // regular-file check in `map` then rejects.
      const int fd = ::open(e.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
      if (fd < 0) return std::unexpected(IngestError::Io{folder_, last_error()});
      // The descriptor is closed right after mapping, whether or not mapping succeeded. A POSIX
      // mapping stays valid after its descriptor is closed. Errors name the folder, not the
      // member's own path.
      auto mapped = MappedFile::map(fd, folder_);
      ::close(fd);
      if (!mapped) return std::unexpected(mapped.error());
      const std::string_view view = (*mapped)->bytes();
      // The `MappedFile` becomes the owner, so the mapping lasts as long as this `MemberBytes` or
      // any copy of it.
      return MemberBytes(view, std::move(*mapped));
    }
  }
  return std::unexpected(could_not_open());
}

std::string_view member_file_name(std::string_view name) noexcept {
  const std::size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

std::size_t member_depth(std::string_view name) noexcept {
  return static_cast<std::size_t>(std::count(name.begin(), name.end(), '/'));
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  // Only A–Z are folded; every other byte, including every UTF-8 byte of 0x80 or above, must match
  // exactly.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool is_chat_download_member(std::string_view name) {
  const auto ends_with_folded = [name](std::string_view suffix) {
    return name.size() >= suffix.size() && equals_ignoring_ascii_case(name.substr(name.size() - suffix.size()), suffix);
  };
  // The extension test looks at the end of the whole name, so "a/B.JSON" is kept.
  if (ends_with_folded(".json") || ends_with_folded(".xml")) return true;
  const std::string_view file = member_file_name(name);
  return is_x_export_member(name) || equals_ignoring_ascii_case(file, "messages.csv");
}

std::optional<std::size_t> find_member_by_file_name(const ChatMembers& members, std::string_view file_name) {
  // Among equally shallow matches, the first one in member order wins.
  return shallowest_member(members,
                           [file_name](std::string_view name) { return equals_ignoring_ascii_case(member_file_name(name), file_name); });
}

}  // namespace orvale::ingest
