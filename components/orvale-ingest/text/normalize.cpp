#include "orvale-ingest/text/normalize.hpp"

#include <algorithm>
#include <cstring>

#include "orvale-ingest/text/invisible_chars.hpp"
#include "orvale-ingest/text/unicode.hpp"
#include "orvale-ingest/text/unicode_properties.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {
namespace {

constexpr std::size_t kMaxTextCodePoints = 20'000;
constexpr std::size_t kMaxNameCodePoints = 100;
constexpr std::size_t kMaxNameNumerics = 6;

constexpr std::string_view kObjectReplacement = "\xEF\xBF\xBC";  // U+FFFC

bool needs_line_and_mark_pass(std::string_view text) noexcept {
  return text.find('\r') != std::string_view::npos || text.find(kObjectReplacement) != std::string_view::npos ||
         text.find(kLeftToRightMark) != std::string_view::npos;
}

// CR LF and lone CR to LF (the test looks at the very next input character, before anything is
// dropped); U+FFFC and U+200E dropped.
std::string lines_and_marks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\r') {
      out += '\n';
      i += i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    } else if (text.substr(i, 3) == kObjectReplacement || text.substr(i, 3) == kLeftToRightMark) {
      i += 3;
    } else {
      out += text[i++];
    }
  }
  return out;
}

// The byte length of the first `limit` code points, or nothing when the text has no more.
std::optional<std::size_t> prefix_of_code_points(std::string_view text, std::size_t limit) noexcept {
  if (text.size() <= limit) return std::nullopt;  // a code point takes at least one byte
  std::size_t i = 0;
  for (std::size_t n = 0; n < limit && i < text.size(); ++n) i += utf8::decode_at(text, i).length;
  if (i >= text.size()) return std::nullopt;
  return i;
}

}  // namespace

std::string normalize_text(std::string_view text) {
  // ASCII without a carriage return, most texts of most chats, is its own normal form.
  const bool plain = std::none_of(text.begin(), text.end(),
                                  [](char c) { return static_cast<unsigned char>(c) >= 0x80 || c == '\r'; });
  if (plain && text.size() <= kMaxTextCodePoints) return std::string(text);
  // Ill-formed bytes become U+FFFD first: dropping a mark from between stray bytes must not join
  // them into a character.
  if (!utf8::is_valid(text)) return normalize_text(utf8::to_valid_lossy(text));
  std::string nfc = needs_line_and_mark_pass(text) ? unicode::to_nfc(lines_and_marks(text)) : unicode::to_nfc(text);
  if (const auto kept = prefix_of_code_points(nfc, kMaxTextCodePoints)) {
    nfc.resize(unicode::trim_end(std::string_view(nfc).substr(0, *kept)).size());
  }
  return nfc;
}

std::optional<std::string> clean_person_name(std::string_view typed) {
  const std::string visible = remove_control_chars(typed);
  std::string name = unicode::to_nfc(unicode::trim(visible));
  if (const auto kept = prefix_of_code_points(name, kMaxNameCodePoints)) name.resize(*kept);
  name.resize(unicode::trim_end(name).size());
  if (name.empty() || name.find('@') != std::string::npos) return std::nullopt;
  std::size_t numerics = 0;
  for (std::size_t i = 0; i < name.size();) {
    const auto cp = utf8::decode_at(name, i);
    numerics += unicode::is_number(cp.value);
    i += cp.length;
  }
  if (numerics > kMaxNameNumerics) return std::nullopt;
  return name;
}

}  // namespace orvale::ingest
