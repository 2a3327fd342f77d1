#include "orvale-ingest/sources/whatsapp/export_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <span>
#include <vector>

#include "orvale-ingest/sources/whatsapp/export_error.hpp"
#include "orvale-ingest/sources/whatsapp/export_members.hpp"
#include "orvale-ingest/sources/whatsapp/text_files.hpp"
#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/unicode.hpp"

namespace orvale::ingest {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kChatTextName = "_chat.txt";
constexpr std::size_t kCopyChunk = 1 << 16;
constexpr std::size_t kReadChunk = 1 << 20;

IngestError unreadable(const fs::path& path, std::error_code cause) { return IngestError::Io{path, cause}; }

std::error_code last_system_error() { return {errno, std::generic_category()}; }

// The text after the last "." of the file name is "zip" in any letter case.
bool has_zip_extension(const fs::path& path) {
  const std::string name = path.filename().native();
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string_view extension = std::string_view(name).substr(dot + 1);
  return extension.size() == 3 && lower_ascii(extension) == "zip";
}

// The helper that lists the folder reports a missing or forbidden folder as its own variants; this
// reader reports every failure as an unreadable path.
std::error_code cause_of(const IngestError& error) {
  if (const auto* io = error.get_if<IngestError::Io>()) return io->source;
  if (error.get_if<IngestError::NotFound>()) return std::make_error_code(std::errc::no_such_file_or_directory);
  if (error.get_if<IngestError::PermissionDenied>()) return std::make_error_code(std::errc::permission_denied);
  return std::make_error_code(std::errc::io_error);
}

// Opens `path` for reading only when it is a regular file: a FIFO or a device would block the
// opening or never end, and a folder is no file. The opening itself does not wait for a writer.
std::expected<zip::File, std::error_code> open_regular_file(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::unexpected(last_system_error());
  struct stat info {};
  std::error_code refused;
  if (::fstat(fd, &info) != 0) {
    refused = last_system_error();
  } else if (!S_ISREG(info.st_mode)) {
    refused = ExportFault::not_a_regular_file;
  }
  if (refused) {
    ::close(fd);
    return std::unexpected(refused);
  }
  // Reads of a regular file never wait; the flag is cleared all the same, since libzip and stdio
  // take a failed read for an error.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  zip::File file(::fdopen(fd, "rb"));
  if (!file) {
    const std::error_code error = last_system_error();
    ::close(fd);
    return std::unexpected(error);
  }
  return file;
}

std::expected<std::string, std::error_code> read_whole_file(const fs::path& path) {
  auto file = open_regular_file(path);
  if (!file) return std::unexpected(file.error());
  std::string bytes;
  struct stat info {};
  if (::fstat(::fileno(file->get()), &info) == 0 && info.st_size > 0) {
    bytes.reserve(static_cast<std::size_t>(info.st_size));
  }
  std::array<char, kCopyChunk> chunk;
  for (;;) {
    const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), file->get());
    bytes.append(chunk.data(), n);
    if (n < chunk.size()) {
      if (std::ferror(file->get())) return std::unexpected(std::make_error_code(std::errc::io_error));
      return bytes;
    }
  }
}

std::expected<WhatsAppExport, IngestError> read_chat_file(const fs::path& file, const fs::path& reported) {
  auto bytes = read_whole_file(file);
  if (!bytes) return std::unexpected(unreadable(reported, bytes.error()));
  return WhatsAppExport{std::move(*bytes), ExportMedia{ExportMedia::Folder{file.parent_path()}}};
}

std::expected<WhatsAppExport, IngestError> read_export_folder(const fs::path& folder) {
  const auto files = whatsapp_text_files(folder);
  if (!files) return std::unexpected(unreadable(folder, cause_of(files.error())));
  const auto chat = std::ranges::find(*files, fs::path(kChatTextName), &fs::path::filename);
  if (chat != files->end()) return read_chat_file(*chat, folder);
  if (files->size() == 1) return read_chat_file(files->front(), folder);
  return std::unexpected(unreadable(folder, ExportFault::no_chat_text_in_folder));
}

struct Candidate {
  std::string name;
  std::uint64_t index;
};

// The chat text: "_chat.txt" exactly, else the only text member.
std::optional<std::uint64_t> choose_chat_text(const std::vector<Candidate>& candidates) {
  const auto chat = std::ranges::find(candidates, kChatTextName, &Candidate::name);
  if (chat != candidates.end()) return chat->index;
  if (candidates.size() == 1) return candidates.front().index;
  return std::nullopt;
}

// Reads at most `limit` bytes of the member; the stated size only guides the first allocation,
// since a damaged or hostile directory may state anything.
std::expected<std::string, std::error_code> read_member(zip::MemberReader& reader, std::uint64_t stated,
                                                        std::uint64_t limit) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>({stated, limit, 64 * kReadChunk})));
  while (bytes.size() < limit) {
    const std::size_t before = bytes.size();
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kReadChunk, limit - before));
    bytes.resize(before + want);
    const auto n = reader.read(std::span(bytes.data() + before, want));
    if (!n) return std::unexpected(n.error());
    bytes.resize(before + *n);
    if (*n == 0) break;
  }
  return bytes;
}

// Writes all of `bytes` to `fd`, or gives the system's error.
std::error_code write_all(int fd, std::span<const char> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return last_system_error();
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return {};
}

// Streams the member into a new file at `path`; gives the number of bytes copied.
std::expected<std::uint64_t, std::error_code> copy_member(zip::MemberReader& reader, const fs::path& path) {
  // O_NOFOLLOW: a link planted under the temporary name is refused rather than written through.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return std::unexpected(last_system_error());
  std::vector<char> chunk(kCopyChunk);
  std::uint64_t copied = 0;
  std::error_code failure;
  while (copied < kMaxExtractedMemberBytes) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), kMaxExtractedMemberBytes - copied));
    const auto n = reader.read(std::span(chunk.data(), want));
    if (!n) {
      failure = n.error();
      break;
    }
    if (*n == 0) break;
    if ((failure = write_all(fd, std::span<const char>(chunk.data(), *n)))) break;
    copied += *n;
  }
  if (::close(fd) != 0 && !failure) failure = last_system_error();
  if (failure) return std::unexpected(failure);
  return copied;
}

}  // namespace

std::expected<WhatsAppExport, IngestError> read_whatsapp_export(const fs::path& path) {
  std::error_code ignored;
  if (fs::is_directory(path, ignored)) return read_export_folder(path);
  if (has_zip_extension(path)) {
    auto file = open_regular_file(path);
    if (!file) return std::unexpected(unreadable(path, file.error()));
    auto chat = read_whatsapp_zip(std::move(*file), path);
    if (!chat) return std::unexpected(std::move(chat.error()));
    return WhatsAppExport{std::move(chat->text), ExportMedia{ExportMedia::Zip{path, std::move(chat->members)}}};
  }
  return read_chat_file(path, path);
}

std::expected<ZipChatText, IngestError> read_whatsapp_zip(zip::File file, const fs::path& path) {
  auto archive = zip::Archive::open(std::move(file));
  if (!archive) return std::unexpected(unreadable(path, ExportFault::not_a_zip));
  ZipChatText result;
  std::vector<Candidate> candidates;
  const std::uint64_t count = archive->size();
  for (std::uint64_t index = 0; index < count; ++index) {
    if (!archive->local_header_readable(index)) continue;
    const auto entry = archive->entry(index);
    // A link member holds a path, not a file of the export; it is neither read nor extracted.
    if (!entry || entry->is_directory || entry->is_symlink) continue;
    const auto slash = entry->name.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? entry->name : entry->name.substr(slash + 1);
    auto name = plain_entry_name(last);
    if (!name || name->starts_with("._") || entry->name.starts_with("__MACOSX/")) continue;
    if (is_text_member_name(*name)) candidates.push_back({*name, index});
    result.members.insert_or_assign(std::move(*name), ZipMember{index, entry->size, entry->crc32});
  }
  const auto chosen = choose_chat_text(candidates);
  if (!chosen) return std::unexpected(unreadable(path, ExportFault::no_chat_text_in_export));
  auto reader = archive->open_member(*chosen);
  if (!reader) return std::unexpected(unreadable(path, ExportFault::unreadable_chat_text));
  auto text = read_member(*reader, archive->entry(*chosen)->size, kMaxZipChatTextBytes);
  if (!text) return std::unexpected(unreadable(path, text.error()));
  result.text = std::move(*text);
  return result;
}

std::optional<std::string> plain_entry_name(std::string_view name) {
  const std::string_view trimmed = unicode::trim(name);
  if (trimmed.empty() || trimmed == "." || trimmed == "..") return std::nullopt;
  if (trimmed.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return std::nullopt;
  // The application runs on Windows, where "C:name" is a drive-relative path, not a file name.
  if (trimmed.size() >= 2 && trimmed[1] == ':' && is_ascii_letter(trimmed[0])) return std::nullopt;
  return std::string(trimmed);
}

std::expected<void, std::error_code> extract_zip_entry(const zip::Archive& archive, std::uint64_t index,
                                                       std::uint64_t size, const fs::path& folder,
                                                       const fs::path& destination) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return std::unexpected(error);
  auto reader = archive.open_member(index);
  if (!reader) return std::unexpected(reader.error());
  fs::path temporary = destination;
  temporary.replace_extension("part");
  auto copied = copy_member(*reader, temporary);
  if (!copied) {
    error = copied.error();
  } else if (*copied != size) {
    error = ExportFault::short_entry;
  } else {
    fs::rename(temporary, destination, error);
  }
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return std::unexpected(error);
  }
  return {};
}

}  // namespace orvale::ingest
