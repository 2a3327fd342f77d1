#include "orvale-ingest/text/latin1_repair.hpp"

#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {

std::string chars_to_low_bytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto cp = utf8::decode_at(text, i);
    out += static_cast<char>(cp.value & 0xFF);
    i += cp.length;
  }
  return out;
}

// Characters U+0080-U+00FF are the two-byte sequences led by C2 or C3; any other lead byte means a
// character above U+00FF (or no valid text at all) and rules the repair out.
std::optional<std::string> latin1_repair(std::string_view text) {
  bool has_latin1 = false;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) continue;
    if (b == 0xC2 || b == 0xC3) {
      has_latin1 = true;
    } else if (b >= 0xC0) {
      return std::nullopt;
    }
  }
  if (!has_latin1 || !utf8::is_valid(text)) return std::nullopt;
  std::string bytes = chars_to_low_bytes(text);
  if (!utf8::is_valid(bytes)) return std::nullopt;
  return bytes;
}

}  // namespace orvale::ingest
