/*
 * Small list and byte filters shared by the readers. Most narrow a vector in place through
 * erase_if; the rest build a new string or vector in one forward pass over the input.
 */
#include "orvale-ingest/text/filters.hpp"

#include <algorithm>
#include <unordered_set>

#include "orvale-ingest/text/unicode.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {

void other_distinct_names(std::vector<std::string>& names, std::string_view excluded) {
  std::unordered_set<std::string> kept;
  // excluded is tested first, so it never enters kept: ["a", "me", "a", "b"] without "me" gives
  // ["a", "b"].
  std::erase_if(names, [&](const std::string& name) { return name == excluded || !kept.insert(name).second; });
}

void names_in_every_list(std::vector<std::string>& candidates, const std::vector<std::vector<std::string>>& lists) {
  std::erase_if(candidates, [&](const std::string& name) {
    return std::any_of(lists.begin(), lists.end(), [&](const std::vector<std::string>& list) {
      // A linear search in each list, so the cost is the candidates times the total list length;
      // repeated candidates that pass all stay.
      return std::find(list.begin(), list.end(), name) == list.end();
    });
  });
}

void channel_json_members(std::vector<std::string>& members) {
  std::erase_if(members, [](const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
    return name != "channel.json";
  });
}

void drop_quoted_lines(std::vector<std::string>& lines) {
  std::erase_if(lines, [](const std::string& line) { return !line.empty() && line.front() == '>'; });
}

std::vector<std::string_view> non_empty_pieces(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  // The <= lets the piece after the last separator be read. For "/a//b/", start takes 0, 1, 3, 4,
  // 6 and 7, keeping a and b; an empty text gives no piece.
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

std::string strip_ascii_white_space(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    if (c != '\t' && c != '\n' && c != '\f' && c != '\r' && c != ' ') out += c;
  }
  return out;
}

void trimmed_non_empty(std::vector<std::string>& pieces) {
  for (std::string& piece : pieces) {
    const std::string_view trimmed = unicode::trim(piece);
    // Copies only when trimming shortened the piece.
    if (trimmed.size() != piece.size()) piece = std::string(trimmed);
  }
  std::erase_if(pieces, [](const std::string& piece) { return piece.empty(); });
}

std::vector<std::uint8_t> hex_digit_values(std::string_view bytes) {
  std::vector<std::uint8_t> values;
  values.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // Digits map to 0-9 and letters of either case to 10-15; anything else lands above 15.
    const unsigned value = b >= '0' && b <= '9' ? b - '0' : 10u + static_cast<unsigned char>((b & ~0x20u) - 'A');
    if (value <= 15) values.push_back(static_cast<std::uint8_t>(value));
  }
  return values;
}

std::string chars_to_low_bytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto cp = utf8::decode_at(text, i);
    // Keeps the low byte only: U+00C3 U+00BC become C3 BC, the UTF-8 of ü, while U+20AC becomes
    // AC.
    out += static_cast<char>(cp.value & 0xFF);
    i += cp.length;
  }
  return out;
}

}  // namespace orvale::ingest
