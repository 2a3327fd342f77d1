/*
 * Decodes and encodes hexadecimal and checks store-key text. hex_to_bytes walks the text two
 * characters at a time through hex_pair_byte, which returns nothing at the end and sets the shared
 * failed flag only for a bad or cut-short pair.
 */
#include "orvale-ingest/crypto/hex.hpp"

#include "orvale-ingest/text/ascii.hpp"

namespace orvale::ingest {
namespace {

// Maps one digit of either case to 0-15, and anything else to -1.
int digit_value(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::uint8_t> hex_pair_byte(std::string_view text, std::size_t position, bool& failed) {
  if (position >= text.size()) return std::nullopt;
  if (text.size() - position < 2) {
    failed = true;
    return std::nullopt;
  }
  const int high = digit_value(text[position]);
  const int low = digit_value(text[position + 1]);
  if (high < 0 || low < 0) {
    failed = true;
    return std::nullopt;
  }
  return static_cast<std::uint8_t>(high * 16 + low);
}

std::optional<std::vector<std::uint8_t>> hex_to_bytes(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 2);
  bool failed = false;
  // The loop has no bound of its own. For "00f", the pair at 2 is cut short, so it sets failed and
  // the whole decode gives nothing.
  for (std::size_t at = 0;; at += 2) {
    const auto byte = hex_pair_byte(text, at, failed);
    if (!byte) break;
    bytes.push_back(*byte);
  }
  if (failed) return std::nullopt;
  return bytes;
}

std::string lower_hex(std::span<const std::uint8_t> bytes) {
  return hex_lower(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool is_store_key_text(std::string_view text) noexcept {
  if (text.size() != 64) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace orvale::ingest
