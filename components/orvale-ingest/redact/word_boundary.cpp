#include "orvale-ingest/redact/word_boundary.hpp"

#include "orvale-ingest/text/unicode_properties.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {

bool is_redaction_word_char(char32_t cp) noexcept {
  return cp == U'_' || unicode::is_alphabetic(cp) || unicode::is_number(cp);
}

bool boundary_before(std::string_view stretch, std::size_t pos) noexcept {
  if (pos == 0) return true;
  const auto last = static_cast<unsigned char>(stretch[pos - 1]);
  if (last < 0x80) return !is_redaction_word_char(last);
  // Back over at most three continuation bytes to the lead byte; a sequence that does not end
  // exactly at `pos` is ill-formed and reads as U+FFFD, no word character.
  std::size_t start = pos - 1;
  while (start > 0 && pos - start < 4 && (static_cast<unsigned char>(stretch[start]) & 0xC0) == 0x80) --start;
  const utf8::CodePoint cp = utf8::decode_at(stretch, start);
  if (start + cp.length != pos) return true;
  return !is_redaction_word_char(cp.value);
}

bool boundary_after(std::string_view stretch, std::size_t pos) noexcept {
  if (pos >= stretch.size()) return true;
  return !is_redaction_word_char(utf8::decode_at(stretch, pos).value);
}

}  // namespace orvale::ingest
