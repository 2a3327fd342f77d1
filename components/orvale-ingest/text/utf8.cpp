/*
 * Validates, repairs, decodes and encodes UTF-8. sequence_length sizes the sequence at one byte
 * using the well-formed ranges, with tighter second-byte bounds after E0, ED, F0 and F4.
 * valid_prefix_length runs it after an eight-byte ASCII skip. to_valid_lossy alternates between
 * copying the valid prefix and writing one U+FFFD per maximal invalid subpart. decode_multibyte
 * turns the same lengths into code point values, and append encodes a value back.
 */
#include "orvale-ingest/text/utf8.hpp"

#include <cstdint>
#include <cstring>

namespace orvale::ingest::utf8 {
namespace {

// Length of the well-formed sequence at `p` (1 to 4), or 0 when it starts an invalid one.
// On 0, `*bad_len` receives the length of the maximal invalid subpart (at least 1).
std::size_t sequence_length(const unsigned char* p, const unsigned char* end, std::size_t* bad_len) noexcept {
  const unsigned char b0 = p[0];
  std::size_t need;
  // The usual continuation range; only the second byte is narrowed below.
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 < 0x80) return 1;
  // C0 and C1 could only encode overlong ASCII, so two-byte leads start at C2.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 3;
    // After E0, a second byte below A0 would be an overlong three-byte form.
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 4;
    // F0 needs 90 or more to avoid overlong forms, and F4 at most 8F to stay at or below U+10FFFF.
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    *bad_len = 1;
    return 0;
  }
  std::size_t i = 1;
  for (; i < need; ++i) {
    // A sequence cut off by the end counts its acceptable bytes so far as the bad subpart:
    // "a\xE2\x82" gives a subpart of 2.
    if (p + i >= end) break;
    const unsigned char b = p[i];
    const unsigned char l = i == 1 ? lo : 0x80;
    const unsigned char h = i == 1 ? hi : 0xBF;
    if (b < l || b > h) break;
  }
  // Otherwise i bytes were accepted before the failure, which makes the maximal subpart: for F1 80
  // 80 E1, i is 3.
  if (i == need) return need;
  *bad_len = i;
  return 0;
}

}  // namespace

std::size_t valid_prefix_length(std::string_view bytes) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const begin = p;
  const auto* const end = p + bytes.size();
  while (p < end) {
    // ASCII fast path, eight bytes at a time.
    while (end - p >= 8) {
      std::uint64_t word;
      // memcpy avoids an unaligned load.
      std::memcpy(&word, p, 8);
      // A set high bit means a non-ASCII byte among the eight; the byte loop below locates it.
      if (word & 0x8080808080808080ULL) break;
      p += 8;
    }
    if (p >= end) break;
    if (*p < 0x80) {
      ++p;
      continue;
    }
    std::size_t bad = 0;
    const std::size_t n = sequence_length(p, end, &bad);
    // The offset of the first invalid sequence; its bad length is not needed here.
    if (n == 0) return static_cast<std::size_t>(p - begin);
    p += n;
  }
  return bytes.size();
}

bool is_valid(std::string_view bytes) noexcept { return valid_prefix_length(bytes) == bytes.size(); }

std::string to_valid_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p < end) {
    // Each pass copies the longest valid run in one go rather than byte by byte.
    const std::size_t good = valid_prefix_length(
        std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p)));
    out.append(reinterpret_cast<const char*>(p), good);
    p += good;
    if (p >= end) break;
    std::size_t bad = 1;
    // Called again only to measure the maximal invalid subpart at p.
    sequence_length(p, end, &bad);
    // One U+FFFD per subpart, so E1 80 C2 62 gives two: one for E1 80 and one for C2.
    out += "\xEF\xBF\xBD";
    p += bad;
  }
  return out;
}

CodePoint decode_multibyte(std::string_view bytes, std::size_t pos) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + pos;
  const auto* end = reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size();
  std::size_t bad = 1;
  const std::size_t n = sequence_length(p, end, &bad);
  switch (n) {
    case 1: return {p[0], 1};
    // Each form masks off the lead's length bits and takes six bits per continuation: C3 A9 gives
    // 0x03<<6 | 0x29 = 0xE9.
    case 2: return {static_cast<char32_t>(((p[0] & 0x1F) << 6) | (p[1] & 0x3F)), 2};
    case 3: return {static_cast<char32_t>(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F)), 3};
    case 4:
      return {static_cast<char32_t>(((p[0] & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) |
                                    (p[3] & 0x3F)),
              4};
    // An invalid subpart decodes as U+FFFD with its own length, so a walker still moves ahead at
    // least one byte.
    default: return {U'\uFFFD', static_cast<std::uint32_t>(bad)};
  }
}

std::size_t count_code_points(std::string_view bytes) noexcept {
  std::size_t n = 0;
  // The loop ends only because each decoded length is at least one byte.
  for (std::size_t i = 0; i < bytes.size(); i += decode_at(bytes, i).length) ++n;
  return n;
}

void append(std::string& out, char32_t cp) {
  // The range picks the shortest encoding: U+00E9 lies below 0x800, so it becomes C3 A9.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Values from U+10000 up take four bytes, with the top three bits in the lead.
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace orvale::ingest::utf8
