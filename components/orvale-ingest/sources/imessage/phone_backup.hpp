#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "orvale-ingest/json/codec.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {

// One iPhone backup folder made on this computer.
struct PhoneBackup {
  std::optional<std::uint64_t> last_backup;  // whole seconds since the Unix epoch
  std::filesystem::path folder;
  std::optional<std::string> device_name;
  bool encrypted = false;
  bool operator==(const PhoneBackup&) const = default;
};

}  // namespace orvale::ingest

namespace orvale::ingest::json {

// A path as its text; a name that is not valid UTF-8 is written with U+FFFD in place.
struct PathCodec {
  using value_type = std::filesystem::path;
  static Status read(TextReader& rd, std::filesystem::path& out) {
    std::string text;
    if (auto s = StringCodec::read(rd, text); !s) return s;
    out = text;
    return {};
  }
  static Status read(ContentRef v, std::filesystem::path& out) {
    std::string text;
    if (auto s = StringCodec::read(v, text); !s) return s;
    out = text;
    return {};
  }
  static void write(Writer& w, const std::filesystem::path& p) { w.string(utf8::to_valid_lossy(p.native())); }
};

template <> struct RecordDef<PhoneBackup> {
  static constexpr std::string_view expecting = "struct PhoneBackup";
  static constexpr auto fields = std::tuple{
      field<&PhoneBackup::last_backup>("last_backup"),
      field<&PhoneBackup::folder, PathCodec>("folder"),
      field<&PhoneBackup::device_name>("device_name"),
      field<&PhoneBackup::encrypted>("encrypted"),
  };
};

}  // namespace orvale::ingest::json
