#include "orvale-ingest/text/latin1_repair.hpp"

#include <cstdint>
#include <cstring>

#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {
namespace {

bool is_continuation(unsigned char b) noexcept { return (b & 0xC0) == 0x80; }

// Characters U+0080-U+00FF are the two-byte sequences led by C2 or C3.
bool leads_low_char(unsigned char b) noexcept { return b == 0xC2 || b == 0xC3; }

}  // namespace

std::string chars_to_low_bytes(std::string_view text) {
  // Written through a pointer: a character at a time through `+=` costs more than the decoding.
  std::string out(text.size(), '\0');
  char* to = out.data();
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      *to++ = static_cast<char>(b);
      ++i;
    } else if (leads_low_char(b) && i + 1 < text.size() && is_continuation(static_cast<unsigned char>(text[i + 1]))) {
      *to++ = static_cast<char>(((b & 0x03) << 6) | (text[i + 1] & 0x3F));
      i += 2;
    } else {
      const auto cp = utf8::decode_at(text, i);
      *to++ = static_cast<char>(cp.value & 0xFF);
      i += cp.length;
    }
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
  return out;
}

std::optional<std::string> latin1_repair(std::string_view text) {
  // One pass decides both that the text is valid UTF-8 and that every character lies below U+0100:
  // only ASCII bytes and C2 or C3 each followed by one continuation byte may appear.
  bool has_latin1 = false;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  while (p < end) {
    if (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if ((word & 0x8080808080808080ULL) == 0) {
        p += 8;
        continue;
      }
    }
    if (*p < 0x80) {
      ++p;
    } else if (leads_low_char(*p) && end - p >= 2 && is_continuation(p[1])) {
      has_latin1 = true;
      p += 2;
    } else {
      return std::nullopt;
    }
  }
  if (!has_latin1) return std::nullopt;
  std::string bytes = chars_to_low_bytes(text);
  if (!utf8::is_valid(bytes)) return std::nullopt;
  return bytes;
}

}  // namespace orvale::ingest
