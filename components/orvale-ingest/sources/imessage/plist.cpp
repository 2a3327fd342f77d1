#include "orvale-ingest/sources/imessage/plist.hpp"

#include <plist/plist.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <string_view>

#include "orvale-ingest/text/utf8.hpp"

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
  // A binary list's ASCII strings are bytes as stored; what we keep is text.
  const std::string_view bytes(text, static_cast<std::size_t>(length));
  if (!utf8::is_valid(bytes)) return utf8::to_valid_lossy(bytes);
  return std::string(bytes);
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
  // Non-blocking, so that a FIFO put in a backup's place cannot stall the listing.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st;
  std::string bytes;
  bool whole = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) <= kPlistLimit;
  if (whole) {
    // The file may grow while it is read: at most one byte past the limit is taken, to notice it.
    bytes.resize(kPlistLimit + 1);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
      const auto got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        whole = got == 0;
        break;
      }
      filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
  }
  ::close(fd);
  if (!whole || bytes.size() > kPlistLimit) return std::nullopt;
  return PlistDictionary::parse(bytes);
}

}  // namespace orvale::ingest
