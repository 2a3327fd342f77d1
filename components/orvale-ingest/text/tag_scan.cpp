/*
 * Byte-level matchers over UTF-8 that follow the tag patterns' Unicode classes and case folding, a
 * cached lazy search for a closing tag, and an in-place compactor. match_name is built on
 * match_letter, and match_tag_end on skip_spaces. ClosingTag::end_after combines the two to find a
 * close. Compactor's replace and finish both move the kept bytes through keep_until.
 */
#include "orvale-ingest/text/tag_scan.hpp"

#include <cstring>

#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/unicode_properties.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest::tag_scan {
namespace {

std::size_t match_letter(std::string_view s, std::size_t i, char letter) noexcept {
  if (i >= s.size()) return npos;
  const char c = s[i];
  if (ascii_lower(c) == letter) return i + 1;
  // The bytes C5 BF are U+017F LONG S and E2 84 AA are U+212A KELVIN SIGN, which case folding
  // equates with "s" and "k".
  if (letter == 's' && s.substr(i, 2) == "\xC5\xBF") return i + 2;
  if (letter == 'k' && s.substr(i, 3) == "\xE2\x84\xAA") return i + 3;
  return npos;
}

}  // namespace

bool is_space(char32_t c) noexcept { return c == 0x180E || unicode::is_white_space(c); }

bool is_word(char32_t c) noexcept { return c == U'_' || unicode::is_letter(c) || unicode::is_number(c); }

std::size_t match_name(std::string_view s, std::size_t i, std::string_view name) noexcept {
  for (const char letter : name) {
    i = match_letter(s, i, letter);
    if (i == npos) return npos;
  }
  return i;
}

bool may_start(std::string_view s, std::size_t i, char letter) noexcept {
  if (i >= s.size()) return false;
  // Or-ing 0x20 folds ASCII capitals to lower case, and the lead bytes C5 and E2 let the long s
  // and the kelvin sign through; this is only a first filter, and match_name decides.
  const char c = static_cast<char>(s[i] | 0x20);
  return c == letter || (letter == 's' && s[i] == '\xC5') || (letter == 'k' && s[i] == '\xE2');
}

bool word_ends_at(std::string_view s, std::size_t i) noexcept {
  return i >= s.size() || !is_word(utf8::decode_at(s, i).value);
}

std::size_t skip_spaces(std::string_view s, std::size_t i) noexcept {
  while (i < s.size()) {
    const auto cp = utf8::decode_at(s, i);
    if (!is_space(cp.value)) break;
    i += cp.length;
  }
  return i;
}

std::size_t match_tag_end(std::string_view s, std::size_t i) noexcept {
  i = skip_spaces(s, i);
  return i < s.size() && s[i] == '>' ? i + 1 : npos;
}

std::optional<std::size_t> ClosingTag::end_after(std::string_view s, std::size_t from) noexcept {
  // The cached answer holds when it was found from a start at or before from and the close it
  // found begins at or after from. A "none" found earlier also holds for any later start. Example:
  // a close at 40 serves from = 10, 20 and 40, while from = 41 searches anew.
  if (searched_from_ == npos || from < searched_from_ || (close_begin_ != npos && close_begin_ < from)) {
    searched_from_ = from;
    close_begin_ = close_end_ = npos;
    // Each "</" must be followed by the name, then \s* and ">"; a candidate that fails is skipped,
    // and the search goes on from the next byte.
    for (std::size_t k = s.find("</", from); k != npos; k = s.find("</", k + 1)) {
      const std::size_t after_name = match_name(s, k + 2, name_);
      if (after_name == npos) continue;
      const std::size_t end = match_tag_end(s, after_name);
      if (end == npos) continue;
      close_begin_ = k;
      close_end_ = end;
      break;
    }
  }
  if (close_begin_ == npos) return std::nullopt;
  return close_end_;
}

void Compactor::replace(std::size_t begin, std::size_t end, std::string_view replacement) noexcept {
  keep_until(begin);
  // keep_until leaves write_ at or below begin, and the replacement is no longer than end - begin,
  // so the copy stays behind the new read_ = end.
  if (!replacement.empty()) std::memcpy(buffer_.data() + write_, replacement.data(), replacement.size());
  write_ += replacement.size();
  read_ = end;
}

void Compactor::finish() noexcept {
  // Copies the tail after the last replacement, then cuts the buffer to the bytes written.
  keep_until(buffer_.size());
  buffer_.resize(write_);
}

void Compactor::keep_until(std::size_t i) noexcept {
  // memmove, because source and target can overlap; while nothing has been replaced write_ equals
  // read_ and no byte moves.
  if (write_ != read_) std::memmove(buffer_.data() + write_, buffer_.data() + read_, i - read_);
  write_ += i - read_;
  read_ = i;
}

}  // namespace orvale::ingest::tag_scan
