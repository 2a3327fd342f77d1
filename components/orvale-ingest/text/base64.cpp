/*
 * Decodes base64 through one lookup table built at compile time: both entry points reduce their
 * input to bare data characters for decode_symbols, which packs six bits per character and emits a
 * byte whenever eight are gathered. The padded form first requires a length that is a multiple of
 * four and strips up to two trailing "=".
 */
#include "orvale-ingest/text/base64.hpp"

#include <array>
#include <cstdint>

namespace orvale::ingest {
namespace {

constexpr std::uint8_t kInvalid = 0xFF;

// Every byte outside the 64-character alphabet, "=" included, maps to kInvalid, so any stray
// character makes decoding fail.
constexpr std::array<std::uint8_t, 256> make_values() {
  std::array<std::uint8_t, 256> values{};
  values.fill(kInvalid);
  constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < alphabet.size(); ++i) values[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
  return values;
}
constexpr auto kValues = make_values();

// The data characters, without padding: 4n, 4n + 2 or 4n + 3 of them.
std::optional<std::string> decode_symbols(std::string_view text) {
  // A lone final character carries only 6 bits, too few for a byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3 + 2);
  std::uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    const std::uint8_t v = kValues[static_cast<unsigned char>(c)];
    if (v == kInvalid) return std::nullopt;
    // bits keeps shifting left and overflows the 32-bit word, but only its low count bits, fewer
    // than 8 after each output, are ever read.
    bits = (bits << 6) | v;
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  // The left-over bits (2 or 4) carry no data; set bits mean a second spelling of the same bytes.
  if ((bits & ((1U << count) - 1)) != 0) return std::nullopt;
  // For "TQ", T = 19 and Q = 16 give 1232 with 4 bits over: the byte is 77 ("M") and the left-over
  // 0 passes; "TR" leaves 1 and is refused.
  return out;
}

}  // namespace

std::optional<std::string> decode_base64_padded(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t pad = 0;
  while (pad < 2 && text.size() > pad && text[text.size() - 1 - pad] == '=') ++pad;
  return decode_symbols(text.substr(0, text.size() - pad));
}

std::optional<std::string> decode_base64_unpadded(std::string_view text) {
  return decode_symbols(text);
}

}  // namespace orvale::ingest
