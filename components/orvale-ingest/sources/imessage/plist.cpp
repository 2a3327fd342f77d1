#include "orvale-ingest/sources/imessage/plist.hpp"

#include <plist/plist.h>

#include <fstream>
#include <iterator>
#include <limits>

namespace orvale::ingest {
namespace {

// Property-list dates count seconds from 2001-01-01T00:00:00Z.
constexpr std::int64_t kAppleEpoch = 978'307'200;

}  // namespace

void* PlistDictionary::item(const char* key, int type) const {
  plist_t value = plist_dict_get_item(static_cast<plist_t>(node_), key);
  if (value == nullptr || plist_get_node_type(value) != static_cast<plist_type>(type)) return nullptr;
  return value;
}

std::optional<bool> PlistDictionary::boolean(const char* key) const {
  auto* node = item(key, PLIST_BOOLEAN);
  if (node == nullptr) return std::nullopt;
  std::uint8_t value = 0;
  plist_get_bool_val(static_cast<plist_t>(node), &value);
  return value != 0;
}

std::optional<std::string> PlistDictionary::string(const char* key) const {
  auto* node = item(key, PLIST_STRING);
  if (node == nullptr) return std::nullopt;
  std::uint64_t length = 0;
  const char* text = plist_get_string_ptr(static_cast<plist_t>(node), &length);
  if (text == nullptr) return std::string();
  return std::string(text, static_cast<std::size_t>(length));
}

std::optional<PlistDictionary> PlistDictionary::dictionary(const char* key) const {
  auto* node = item(key, PLIST_DICT);
  if (node == nullptr) return std::nullopt;
  return PlistDictionary(document_, node);
}

std::optional<std::int64_t> PlistDictionary::date(const char* key) const {
  auto* node = item(key, PLIST_DATE);
  if (node == nullptr) return std::nullopt;
  std::int32_t sec = 0, usec = 0;
  plist_get_date_val(static_cast<plist_t>(node), &sec, &usec);
  // The seconds are cut toward zero; a negative fraction means the time lies before them.
  return kAppleEpoch + sec - (usec < 0 ? 1 : 0);
}

std::optional<PlistDictionary> PlistDictionary::parse(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  plist_t root = nullptr;
  plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
  if (root == nullptr) return std::nullopt;
  std::shared_ptr<void> document(root, [](void* p) { plist_free(static_cast<plist_t>(p)); });
  if (plist_get_node_type(root) != PLIST_DICT) return std::nullopt;
  return PlistDictionary(document, root);
}

std::optional<PlistDictionary> read_plist_dictionary(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return PlistDictionary::parse(bytes);
}

}  // namespace orvale::ingest
