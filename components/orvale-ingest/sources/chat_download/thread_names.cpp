#include "orvale-ingest/sources/chat_download/thread_names.hpp"

#include "orvale-ingest/text/latin1_repair.hpp"
#include "orvale-ingest/text/normalize.hpp"
#include "orvale-ingest/text/unicode.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {
namespace {

// Meta's downloads write UTF-8 names as one character per byte. A name made only of characters up
// to U+00FF, with at least one above ASCII, is taken back as bytes when those bytes are UTF-8.
std::string repaired(std::string_view name) {
  bool above_ascii = false;
  for (std::size_t i = 0; i < name.size();) {
    const auto b = static_cast<unsigned char>(name[i]);
    if (b < 0x80) {
      ++i;
    } else if (b == 0xC2 || b == 0xC3) {  // U+0080 to U+00FF
      above_ascii = true;
      i += 2;
    } else {
      return std::string(name);
    }
  }
  if (!above_ascii) return std::string(name);
  std::string bytes = chars_to_low_bytes(name);
  return utf8::is_valid(bytes) ? bytes : std::string(name);
}

}  // namespace

std::vector<std::string> thread_participant_names(const json::JsonValue& participants) {
  std::vector<std::string> names;
  const auto* elements = participants.as_array();
  if (!elements) return names;
  for (const auto& e : *elements) {
    const std::string_view* text = e.as_string();
    if (!text) {
      const json::JsonValue* name = e.find("name");
      text = name ? name->as_string() : nullptr;
    }
    if (!text) continue;
    const std::string normalized = normalize_text(repaired(*text));
    const std::string_view trimmed = unicode::trim(normalized);
    if (!trimmed.empty()) names.emplace_back(trimmed);
  }
  return names;
}

}  // namespace orvale::ingest
