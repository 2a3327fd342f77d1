#pragma once
// The file side of a WhatsApp export: finding and reading the chat text of a `.zip`, a chat text
// file or an unpacked folder, and describing where the export's media files are.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

#include "orvale-ingest/error/ingest_error.hpp"
#include "orvale-ingest/zip/zip_archive.hpp"

namespace orvale::ingest {

// A chat text inside a zip longer than this is cut here, not refused.
inline constexpr std::uint64_t kMaxZipChatTextBytes = 536'870'912;
// No member is ever extracted beyond this many bytes.
inline constexpr std::uint64_t kMaxExtractedMemberBytes = 1'073'741'824;

// One usable member of an export zip, as its central directory states it.
struct ZipMember {
  std::uint64_t index = 0;  // position in the central directory
  std::uint64_t size = 0;   // uncompressed
  std::uint32_t crc32 = 0;
  bool operator==(const ZipMember&) const = default;
};

// Plain member file name (the last path component) to member; a later member of the same name wins.
using ZipMembers = std::map<std::string, ZipMember>;

// Where the export's media files are.
struct ExportMedia {
  struct Folder {
    std::filesystem::path path;  // the chat text's folder; empty for a bare file name
    bool operator==(const Folder&) const = default;
  };
  struct Zip {
    std::filesystem::path path;
    ZipMembers members;  // the chat text included
    bool operator==(const Zip&) const = default;
  };
  std::variant<Folder, Zip> value;
  bool operator==(const ExportMedia&) const = default;
};

struct WhatsAppExport {
  std::string text;  // the chat text's bytes as stored, undecoded
  ExportMedia media;
};

struct ZipChatText {
  std::string text;
  ZipMembers members;
};

// Reads the export at `path` (a folder, a `.zip` in any letter case, or any other file as chat
// text). Every failure is `Io` naming `path`.
std::expected<WhatsAppExport, IngestError> read_whatsapp_export(const std::filesystem::path& path);

// Walks the zip's central directory once, chooses the chat text and reads it (at most
// `kMaxZipChatTextBytes`). `path` only names the file in errors.
std::expected<ZipChatText, IngestError> read_whatsapp_zip(zip::File file, const std::filesystem::path& path);

// `name` trimmed when it is exactly one plain file name (no separator, no "." or "..", no drive
// prefix); else nothing. Member names pass through it, so none can point outside a folder.
std::optional<std::string> plain_entry_name(std::string_view name);

// Copies member `index` into `destination`, creating `folder` first, through a temporary file
// named like `destination` with the extension "part". `size` is the stated size: a copy of any
// other length fails with `ExportFault::short_entry`, so does one beyond `kMaxExtractedMemberBytes`.
// After a failure neither the temporary file nor a partial `destination` remains.
std::expected<void, std::error_code> extract_zip_entry(const zip::Archive& archive, std::uint64_t index,
                                                       std::uint64_t size, const std::filesystem::path& folder,
                                                       const std::filesystem::path& destination);

}  // namespace orvale::ingest
