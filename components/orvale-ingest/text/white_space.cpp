#include "orvale-ingest/text/white_space.hpp"

namespace orvale::ingest {
namespace {

// Every White_Space character is at most three bytes long; a lead byte tells the length, and only
// the code point is needed, so malformed input simply never counts as white space.
char32_t decode_at(std::string_view s, std::size_t i, std::size_t& len) noexcept {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    len = 1;
    return b0;
  }
  auto cont = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]) & 0x3Fu; };
  if ((b0 & 0xE0) == 0xC0 && i + 1 < s.size()) {
    len = 2;
    return (char32_t{b0 & 0x1Fu} << 6) | cont(1);
  }
  if ((b0 & 0xF0) == 0xE0 && i + 2 < s.size()) {
    len = 3;
    return (char32_t{b0 & 0x0Fu} << 12) | (char32_t{cont(1)} << 6) | cont(2);
  }
  len = 1;
  return 0xFFFD;
}

bool is_continuation(char c) noexcept { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string_view trim_white_space_start(std::string_view text) noexcept {
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t len = 1;
    if (!is_white_space(decode_at(text, i, len))) break;
    i += len;
  }
  return text.substr(i);
}

std::string_view trim_white_space_end(std::string_view text) noexcept {
  std::size_t end = text.size();
  while (end > 0) {
    std::size_t start = end - 1;
    while (start > 0 && is_continuation(text[start]) && end - start < 4) --start;
    std::size_t len = 1;
    const char32_t c = decode_at(text, start, len);
    if (start + len != end || !is_white_space(c)) break;
    end = start;
  }
  return text.substr(0, end);
}

std::string_view trim_white_space(std::string_view text) noexcept {
  return trim_white_space_end(trim_white_space_start(text));
}

}  // namespace orvale::ingest
