/*
 * Implements the ASCII helpers byte by byte: each function walks its input once, tests or maps
 * each char with is_ascii_letter, is_ascii_digit and ascii_lower, and most build a fresh string.
 */
#include "orvale-ingest/text/ascii.hpp"

#include <algorithm>

namespace orvale::ingest {
namespace {

// Nibble-to-digit tables indexed 0 to 15; hex_lower reads the lower-case one and percent_encode
// the upper-case one.
constexpr char kLowerHex[] = "0123456789abcdef";
constexpr char kUpperHex[] = "0123456789ABCDEF";

}  // namespace

bool starts_with_ascii_lower(std::string_view text, std::string_view lower_prefix) noexcept {
  // The size test comes first so std::equal never reads past the end of text; only text bytes are
  // lowered, so "Image/png" matches "image/" but not "Image/".
  return text.size() >= lower_prefix.size() &&
         std::equal(lower_prefix.begin(), lower_prefix.end(), text.begin(),
                    [](char lower, char c) { return ascii_lower(c) == lower; });
}

std::string fold_ascii_alnum(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (is_ascii_digit(c) || is_ascii_letter(c)) out += ascii_lower(c);
  }
  return out;
}

std::string ascii_digits_only(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (is_ascii_digit(c)) out += c;
  }
  return out;
}

std::string leading_digits(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && is_ascii_digit(text[n])) ++n;
  return std::string(text.substr(0, n));
}

std::string lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

std::string hex_lower(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += kLowerHex[b >> 4];
    out += kLowerHex[b & 0xF];
  }
  return out;
}

std::string hex_digits_to_bytes(std::span<const std::uint8_t> digits, std::size_t group_size) {
  std::string out;
  // A group size of zero would never advance i, so it gives an empty result.
  if (group_size == 0) return out;
  out.reserve(digits.size() / group_size + 1);
  for (std::size_t i = 0; i < digits.size(); i += group_size) {
    const unsigned high = digits[i] & 0xF;
    // Only the first two values of a group are read; with a group size of 2 a lone last value gets
    // low nibble 0, so {10, 11, 12} gives bytes 0xAB and 0xC0. Masking with 0xF keeps a value
    // above 15 from spilling into the other nibble.
    const unsigned low = group_size > 1 && i + 1 < digits.size() ? digits[i + 1] & 0xF : 0;
    out += static_cast<char>((high << 4) | low);
  }
  return out;
}

std::string percent_encode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Every other byte, each byte of a multi-byte UTF-8 character included, becomes three
    // characters: a space gives "%20".
    if (is_ascii_letter(c) || is_ascii_digit(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      const auto b = static_cast<unsigned char>(c);
      out += '%';
      out += kUpperHex[b >> 4];
      out += kUpperHex[b & 0xF];
    }
  }
  return out;
}

std::string strip_ascii_white_space(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    if (c != '\t' && c != '\n' && c != '\f' && c != '\r' && c != ' ') out += c;
  }
  return out;
}

std::vector<std::uint8_t> hex_digit_values(std::string_view bytes) {
  std::vector<std::uint8_t> values;
  values.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // Digits map to 0-9 and letters of either case to 10-15; anything else lands above 15.
    const unsigned value = b >= '0' && b <= '9' ? b - '0' : 10u + static_cast<unsigned char>((b & ~0x20u) - 'A');
    // "g" folds to "G", 6 past "A", giving 16, and is dropped; "@" (0x40) is one below "A", wraps
    // to 255 as an unsigned char and gives 265, also dropped.
    if (value <= 15) values.push_back(static_cast<std::uint8_t>(value));
  }
  return values;
}

std::string_view trim_quotes(std::string_view text) noexcept {
  const auto quote = [](char c) { return c == '\'' || c == '"'; };
  while (!text.empty() && quote(text.front())) text.remove_prefix(1);
  while (!text.empty() && quote(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace orvale::ingest
