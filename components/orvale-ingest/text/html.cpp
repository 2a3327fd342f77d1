#include "orvale-ingest/text/html.hpp"

#include <array>
#include <cstdint>
#include <optional>

#include "orvale-ingest/text/unicode_properties.hpp"
#include "orvale-ingest/text/utf8.hpp"

// The passes are the patterns
//   (?is)<head\b.*?</head\s*>|<style\b.*?</style\s*>|<script\b.*?</script\s*>
//   (?i)<br\s*/?>|</(p|div|h[1-6]|li|tr|blockquote|section|article)\s*>
//   (?s)<[^>]*>
// read with Unicode classes (\s, \b) and Unicode case folding, written as scanners: a backtracking
// engine takes quadratic time on the lazy first pattern when closing tags are missing, and these
// routines may not fail.
namespace orvale::ingest {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// Unicode \s: White_Space and U+180E, which the horizontal-space class still holds.
bool is_space(char32_t c) noexcept { return c == 0x180E || unicode::is_white_space(c); }

// Unicode \w: letters, numbers and "_".
bool is_word(char32_t c) noexcept { return c == U'_' || unicode::is_letter(c) || unicode::is_number(c); }

// Matches one lower-case ASCII letter of a tag name at `i` under Unicode case folding, where "s"
// also matches U+017F LONG S and "k" U+212A KELVIN SIGN. Gives the byte after it, or npos.
std::size_t match_letter(std::string_view s, std::size_t i, char letter) noexcept {
  if (i >= s.size()) return npos;
  const char c = s[i];
  if (c == letter || (letter >= 'a' && letter <= 'z' && c == letter - ('a' - 'A'))) return i + 1;
  if (letter == 's' && s.substr(i, 2) == "\xC5\xBF") return i + 2;
  if (letter == 'k' && s.substr(i, 3) == "\xE2\x84\xAA") return i + 3;
  return npos;
}

// Matches `name` (lower-case ASCII) at `i` without regard to case; the byte after it, or npos.
std::size_t match_name(std::string_view s, std::size_t i, std::string_view name) noexcept {
  for (const char letter : name) {
    i = match_letter(s, i, letter);
    if (i == npos) return npos;
  }
  return i;
}

std::size_t skip_spaces(std::string_view s, std::size_t i) noexcept {
  while (i < s.size()) {
    const auto cp = utf8::decode_at(s, i);
    if (!is_space(cp.value)) break;
    i += cp.length;
  }
  return i;
}

// `\s*>` at `i`: the byte after the ">", or npos.
std::size_t match_tag_end(std::string_view s, std::size_t i) noexcept {
  i = skip_spaces(s, i);
  return i < s.size() && s[i] == '>' ? i + 1 : npos;
}

// ---- Pass 1: head, style and script elements ----

struct Hidden {
  std::string_view name;
  // The first closing tag found at or after `searched_from`: [close_begin, close_end), or none.
  std::size_t searched_from = npos;
  std::size_t close_begin = npos;
  std::size_t close_end = npos;

  // The first `</name\s*>` that starts at or after `from`. Callers ask with growing `from`, so one
  // remembered answer serves every later question until `from` passes it: linear overall.
  std::optional<std::size_t> close_after(std::string_view s, std::size_t from) {
    if (searched_from == npos || from < searched_from || (close_begin != npos && close_begin < from)) {
      searched_from = from;
      close_begin = close_end = npos;
      for (std::size_t k = s.find("</", from); k != npos; k = s.find("</", k + 1)) {
        const std::size_t after_name = match_name(s, k + 2, name);
        if (after_name == npos) continue;
        const std::size_t end = match_tag_end(s, after_name);
        if (end == npos) continue;
        close_begin = k;
        close_end = end;
        break;
      }
    }
    if (close_begin == npos) return std::nullopt;
    return close_end;
  }
};

std::string remove_hidden_elements(std::string_view s) {
  std::array<Hidden, 3> kinds{Hidden{"head"}, Hidden{"style"}, Hidden{"script"}};
  std::string out;
  out.reserve(s.size());
  std::size_t copied = 0;
  std::size_t i = 0;
  while ((i = s.find('<', i)) != npos) {
    std::optional<std::size_t> element_end;
    for (Hidden& kind : kinds) {
      const std::size_t after_name = match_name(s, i + 1, kind.name);
      if (after_name == npos) continue;
      if (after_name < s.size() && is_word(utf8::decode_at(s, after_name).value)) continue;  // \b
      element_end = kind.close_after(s, after_name);
      if (element_end) break;
    }
    if (!element_end) {
      ++i;
      continue;
    }
    out.append(s.substr(copied, i - copied));
    copied = i = *element_end;
  }
  out.append(s.substr(copied));
  return out;
}

// ---- Pass 2: line breaks ----

constexpr std::string_view kBlockNames[] = {"p", "div", "h1", "h2", "h3", "h4", "h5", "h6", "li", "tr",
                                            "blockquote", "section", "article"};

// The end of a line-break tag at `i` (which holds "<"), or npos.
std::size_t match_line_break(std::string_view s, std::size_t i) noexcept {
  if (std::size_t after = match_name(s, i + 1, "br"); after != npos) {
    after = skip_spaces(s, after);
    if (after < s.size() && s[after] == '/') ++after;
    if (after < s.size() && s[after] == '>') return after + 1;
  }
  if (i + 1 < s.size() && s[i + 1] == '/') {
    for (const std::string_view name : kBlockNames) {
      const std::size_t after = match_name(s, i + 2, name);
      if (after == npos) continue;
      const std::size_t end = match_tag_end(s, after);
      if (end != npos) return end;
    }
  }
  return npos;
}

std::string mark_line_breaks(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t copied = 0;
  std::size_t i = 0;
  while ((i = s.find('<', i)) != npos) {
    const std::size_t end = match_line_break(s, i);
    if (end == npos) {
      ++i;
      continue;
    }
    out.append(s.substr(copied, i - copied));
    out += "\n\n";
    copied = i = end;
  }
  out.append(s.substr(copied));
  return out;
}

// ---- Pass 3: every other tag ----

std::string remove_tags(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t copied = 0;
  std::size_t i = 0;
  while ((i = s.find('<', i)) != npos) {
    const std::size_t close = s.find('>', i + 1);
    if (close == npos) break;  // no ">" after this "<", so none after any later one either
    out.append(s.substr(copied, i - copied));
    copied = i = close + 1;
  }
  out.append(s.substr(copied));
  return out;
}

// ---- Character references ----

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

int hex_value(char c) noexcept {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The digits of a numeric reference with an optional "+", as a Unicode scalar value.
std::optional<char32_t> reference_number(std::string_view digits, unsigned base) noexcept {
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : digits) {
    const int d = base == 16 ? hex_value(c) : (is_digit(c) ? c - '0' : -1);
    if (d < 0) return std::nullopt;
    value = value * base + static_cast<unsigned>(d);
    if (value > 0xFFFFFFFFu) return std::nullopt;  // must fit in 32 bits
  }
  if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return static_cast<char32_t>(value);
}

// Appends what the reference `name` (between "&" and ";") stands for; false when it is none.
bool append_reference(std::string& out, std::string_view name) {
  if (name == "lt") {
    out += '<';
  } else if (name == "gt") {
    out += '>';
  } else if (name == "amp") {
    out += '&';
  } else if (name == "quot") {
    out += '"';
  } else if (name == "apos") {
    out += '\'';
  } else if (name == "nbsp") {
    out += "\xC2\xA0";
  } else if (name.starts_with("#x") || name.starts_with("#X")) {
    const auto c = reference_number(name.substr(2), 16);
    if (!c) return false;
    utf8::append(out, *c);
  } else if (name.starts_with('#')) {
    const auto c = reference_number(name.substr(1), 10);
    if (!c) return false;
    utf8::append(out, *c);
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::string decode_html_entities(std::string_view text) {
  constexpr std::size_t kLongestName = 10;
  std::string out;
  out.reserve(text.size());  // a reference is never shorter than what it stands for
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t amp = text.find('&', i);
    if (amp == npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, amp - i));
    const std::size_t semi = text.substr(amp + 1, kLongestName + 1).find(';');
    if (semi != npos && append_reference(out, text.substr(amp + 1, semi))) {
      i = amp + 1 + semi + 1;
    } else {
      out += '&';
      i = amp + 1;
    }
  }
  return out;
}

std::string html_to_plain_text(std::string_view html) {
  return decode_html_entities(remove_tags(mark_line_breaks(remove_hidden_elements(html))));
}

}  // namespace orvale::ingest
