#pragma once
// The character-code lookup of PDF text strings.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvale::ingest {

// The text of a string's bytes through a character map: cut into codes of `width` bytes (the last
// may be shorter), each looked up exactly. A code without an entry, or whose entry is empty, fails
// the whole string so that the caller decodes it another way. `map.find(code)` takes the code bytes.
template <class CharacterMap>
std::optional<std::string> map_pdf_codes(std::string_view bytes, std::size_t width, const CharacterMap& map) {
  if (width == 0) return std::nullopt;
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += width) {
    const auto entry = map.find(bytes.substr(i, width));
    if (entry == map.end() || entry->second.empty()) return std::nullopt;
    text += entry->second;
  }
  return text;
}

}  // namespace orvale::ingest
