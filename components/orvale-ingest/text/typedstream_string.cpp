/*
 * Reads one length-prefixed string from a typedstream buffer. The first byte picks an inline,
 * 16-bit or 32-bit length, each bound is checked against the bytes left, and the text is repaired
 * to valid UTF-8.
 */
#include "orvale-ingest/text/typedstream_string.hpp"

#include <cstdint>

#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {
namespace {

std::uint64_t little_endian(std::string_view bytes) {
  std::uint64_t value = 0;
  // Walks from the last byte down so the first byte lands lowest: 2C 01 gives 0x012C = 300.
  for (std::size_t i = bytes.size(); i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

}  // namespace

std::optional<std::string> read_typedstream_string(std::string_view buffer, std::size_t position) {
  if (position >= buffer.size()) return std::nullopt;
  const auto first = static_cast<unsigned char>(buffer[position]);
  std::size_t width;  // bytes of the length field after the first byte
  if (first <= 0x7F) {
    width = 0;
  } else if (first == 0x81) {
    width = 2;
  } else if (first == 0x82) {
    width = 4;
  } else {
    return std::nullopt;
  }
  // position < size holds here, so this counts the bytes after the length byte without underflow.
  const std::size_t left = buffer.size() - position - 1;
  if (width > left) return std::nullopt;
  const std::uint64_t length = width == 0 ? first : little_endian(buffer.substr(position + 1, width));
  // A length longer than the bytes after the field, such as 0xFFFFFFFF with two bytes left, gives
  // nothing.
  if (length > left - width) return std::nullopt;
  return utf8::to_valid_lossy(buffer.substr(position + 1 + width, static_cast<std::size_t>(length)));
}

}  // namespace orvale::ingest
