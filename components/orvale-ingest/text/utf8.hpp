#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvale::ingest::utf8 {

// True when `bytes` is well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool is_valid(std::string_view bytes) noexcept;

// Length of the longest well-formed prefix of `bytes`.
std::size_t valid_prefix_length(std::string_view bytes) noexcept;

// Decodes lossily: each maximal invalid subpart becomes one U+FFFD, the rest is copied.
std::string to_valid_lossy(std::string_view bytes);

// One code point read at a byte position: its value and the number of bytes it takes. An invalid
// sequence reads as U+FFFD over its maximal invalid subpart, as `to_valid_lossy` replaces it.
struct CodePoint {
  char32_t value;
  std::uint32_t length;
};
CodePoint decode_multibyte(std::string_view bytes, std::size_t pos) noexcept;

// Reads the code point at `pos`, which must be below `bytes.size()`.
inline CodePoint decode_at(std::string_view bytes, std::size_t pos) noexcept {
  const auto b = static_cast<unsigned char>(bytes[pos]);
  if (b < 0x80) return {b, 1};
  if (b >= 0xC2 && b <= 0xDF && pos + 1 < bytes.size()) {  // two bytes: Latin, Greek, Cyrillic, Hebrew...
    const auto c = static_cast<unsigned char>(bytes[pos + 1]);
    if ((c & 0xC0) == 0x80) return {static_cast<char32_t>(((b & 0x1F) << 6) | (c & 0x3F)), 2};
  }
  return decode_multibyte(bytes, pos);
}

// The code point of a text that holds exactly one; none for an empty or longer text.
inline std::optional<char32_t> single_code_point(std::string_view bytes) noexcept {
  if (bytes.empty()) return std::nullopt;
  const CodePoint cp = decode_at(bytes, 0);
  if (cp.length != bytes.size()) return std::nullopt;
  return cp.value;
}

// Number of code points, an invalid subpart counting as one.
std::size_t count_code_points(std::string_view bytes) noexcept;

// Appends the UTF-8 form of `code_point` (a Unicode scalar value).
void append(std::string& out, char32_t code_point);

}  // namespace orvale::ingest::utf8
