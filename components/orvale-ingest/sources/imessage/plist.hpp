#pragma once
// The dictionaries of an iPhone backup's property lists, binary or XML.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace orvale::ingest {

// A dictionary of a parsed property list; copies share the parsed document.
class PlistDictionary {
 public:
  // The value under `key` when it has the asked type, else nothing.
  std::optional<bool> boolean(const char* key) const;
  std::optional<std::string> string(const char* key) const;
  std::optional<PlistDictionary> dictionary(const char* key) const;
  // A date as whole seconds since the Unix epoch, rounded down.
  std::optional<std::int64_t> date(const char* key) const;

  // Parses `bytes`; nothing when they are no property list or the root is not a dictionary.
  static std::optional<PlistDictionary> parse(std::string_view bytes);

 private:
  PlistDictionary(std::shared_ptr<void> document, void* node) : document_(std::move(document)), node_(node) {}
  void* item(const char* key, int type) const;
  std::shared_ptr<void> document_;
  void* node_;
};

// The largest property list read: a backup's Manifest.plist and Info.plist hold a few kilobytes
// (Info.plist up to a few hundred with its application list); a larger file is no backup of ours.
inline constexpr std::size_t kPlistLimit = 8 * 1024 * 1024;

// The property list in `file` when its root is a dictionary; a missing or unreadable file, one that
// is not a regular file or is larger than kPlistLimit, a parse failure or another root gives nothing.
std::optional<PlistDictionary> read_plist_dictionary(const std::filesystem::path& file);

}  // namespace orvale::ingest
