/*
 * Decodes windows-1252 bytes into UTF-8. ASCII bytes are copied as they are; every other byte goes
 * through windows_1252_char, which looks up 0x80 to 0x9F in a 32-entry table indexed by byte minus
 * 0x80 and otherwise keeps the byte's own value as the code point.
 */
#include "orvale-ingest/text/windows_1252.hpp"

#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {
namespace {

constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

char32_t windows_1252_char(unsigned char byte) noexcept {
  return byte >= 0x80 && byte <= 0x9F ? kHigh[byte - 0x80] : byte;
}

std::string decode_windows_1252(std::string_view bytes) {
  std::string out;
  // Each non-ASCII byte becomes two or three UTF-8 bytes, so this reserve is a starting size and
  // not an upper bound.
  out.reserve(bytes.size() + bytes.size() / 2);
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      utf8::append(out, windows_1252_char(b));
    }
  }
  return out;
}

}  // namespace orvale::ingest
