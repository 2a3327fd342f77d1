/*
 * Turns the raw bytes of a text file into UTF-8. A UTF-16 byte-order mark picks the byte order;
 * otherwise a UTF-8 mark is dropped and the rest is kept when valid or mapped from windows-1252.
 * Only the text field of the result is filled.
 */
#include "orvale-ingest/text/document_text.hpp"

#include "orvale-ingest/text/utf8.hpp"
#include "orvale-ingest/text/windows_1252.hpp"

namespace orvale::ingest {
namespace {

std::string decode_utf16(std::string_view bytes, bool little_endian) {
  const auto unit_at = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    // Little-endian puts the second byte high: the bytes 41 00 give the unit 0x0041.
    return little_endian ? (b << 8) | a : (a << 8) | b;
  };
  const std::size_t units = bytes.size() / 2;  // an odd last byte is ignored
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t u = 0; u < units; ++u) {
    const char32_t unit = unit_at(2 * u);
    if (unit >= 0xD800 && unit <= 0xDBFF && u + 1 < units) {
      const char32_t next = unit_at(2 * (u + 1));
      if (next >= 0xDC00 && next <= 0xDFFF) {
        // A high then a low surrogate make one code point: D83D DE00 gives 0x10000 + (0x3D << 10)
        // + 0x200 = U+1F600.
        utf8::append(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
        ++u;
        continue;
      }
    }
    utf8::append(out, unit >= 0xD800 && unit <= 0xDFFF ? U'\uFFFD' : unit);
  }
  return out;
}

}  // namespace

DocumentText decode_text_file_bytes(std::string_view bytes) {
  DocumentText doc;
  if (bytes.starts_with("\xFF\xFE")) {
    doc.text = decode_utf16(bytes.substr(2), true);
  } else if (bytes.starts_with("\xFE\xFF")) {
    doc.text = decode_utf16(bytes.substr(2), false);
  } else {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    // The whole rest decides: one invalid sequence anywhere means the file is not UTF-8.
    doc.text = utf8::is_valid(bytes) ? std::string(bytes) : decode_windows_1252(bytes);
  }
  return doc;
}

}  // namespace orvale::ingest
