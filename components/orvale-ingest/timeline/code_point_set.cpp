/*
 * Collects every code point of a UTF-8 text and tests a text for any member, checking ASCII bytes
 * against the bit table without decoding them.
 */
#include "orvale-ingest/timeline/code_point_set.hpp"

#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {

CodePointSet CodePointSet::of_text(std::string_view text) {
  CodePointSet set;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto cp = utf8::decode_at(text, pos);
    set.insert(cp.value);
    pos += cp.length;
  }
  return set;
}

bool CodePointSet::any_in(std::string_view text) const noexcept {
  if (empty()) return false;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto b = static_cast<unsigned char>(text[pos]);
    // Bytes below 0x80 are whole code points in UTF-8, so only longer sequences need decoding.
    if (b < 0x80) {
      if (ascii_.test(b)) return true;
      ++pos;
      continue;
    }
    const auto cp = utf8::decode_at(text, pos);
    if (contains(cp.value)) return true;
    pos += cp.length;
  }
  return false;
}

}  // namespace orvale::ingest
