#include "orvale-ingest/text/html.hpp"

#include <array>
#include <cstring>
#include <cstdint>
#include <optional>

#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/tag_scan.hpp"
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

using tag_scan::ClosingTag;
using tag_scan::Compactor;
using tag_scan::match_name;
using tag_scan::match_tag_end;
using tag_scan::may_start;
using tag_scan::npos;
using tag_scan::skip_spaces;

// ---- Pass 1: head, style and script elements ----

void remove_hidden_elements(std::string& buffer) {
  std::array<ClosingTag, 3> kinds{ClosingTag("head"), ClosingTag("style"), ClosingTag("script")};
  tag_scan::replace_tag_matches(buffer, "", [&kinds](std::string_view s, std::size_t i) {
    for (ClosingTag& kind : kinds) {
      if (!may_start(s, i + 1, kind.name()[0])) continue;
      const std::size_t after_name = match_name(s, i + 1, kind.name());
      if (after_name == npos || !tag_scan::word_ends_at(s, after_name)) continue;
      if (const auto end = kind.end_after(s, after_name)) return *end;
    }
    return npos;
  });
}

// ---- Pass 2: line breaks ----

constexpr std::string_view kBlockNames[] = {"p", "div", "h1", "h2", "h3", "h4", "h5", "h6", "li", "tr",
                                            "blockquote", "section", "article"};

// The end of a line-break tag at `i` (which holds "<"), or npos.
std::size_t match_line_break(std::string_view s, std::size_t i) noexcept {
  if (may_start(s, i + 1, 'b')) {
    if (std::size_t after = match_name(s, i + 1, "br"); after != npos) {
      after = skip_spaces(s, after);
      if (after < s.size() && s[after] == '/') ++after;
      if (after < s.size() && s[after] == '>') return after + 1;
    }
  }
  if (i + 2 < s.size() && s[i + 1] == '/') {
    for (const std::string_view name : kBlockNames) {
      if (!may_start(s, i + 2, name[0])) continue;
      const std::size_t after = match_name(s, i + 2, name);
      if (after == npos) continue;
      const std::size_t end = match_tag_end(s, after);
      if (end != npos) return end;
    }
  }
  return npos;
}

void mark_line_breaks(std::string& buffer) {
  // The shortest tag, "<br>", has four bytes.
  tag_scan::replace_tag_matches(buffer, "\n\n", match_line_break);
}

// ---- Pass 3: every other tag ----

void remove_tags(std::string& buffer) {
  const std::string_view s = buffer;
  Compactor out(buffer);
  std::size_t i = 0;
  while ((i = s.find('<', i)) != npos) {
    const std::size_t close = s.find('>', i + 1);
    if (close == npos) break;  // no ">" after this "<", so none after any later one either
    out.replace(i, close + 1);
    i = close + 1;
  }
  out.finish();
}

// ---- Character references ----

int hex_value(char c) noexcept {
  if (is_ascii_digit(c)) return c - '0';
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
    const int d = base == 16 ? hex_value(c) : (is_ascii_digit(c) ? c - '0' : -1);
    if (d < 0) return std::nullopt;
    value = value * base + static_cast<unsigned>(d);
    if (value > 0xFFFFFFFFu) return std::nullopt;  // must fit in 32 bits
  }
  if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return static_cast<char32_t>(value);
}

// What the reference `name` (between "&" and ";") stands for, written into `out` (four bytes at
// most); its length, or 0 when it is none.
std::size_t reference_text(std::string_view name, char* out) {
  const auto put = [&](std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return text.size();
  };
  if (name == "lt") return put("<");
  if (name == "gt") return put(">");
  if (name == "amp") return put("&");
  if (name == "quot") return put("\"");
  if (name == "apos") return put("'");
  if (name == "nbsp") return put("\xC2\xA0");
  std::optional<char32_t> c;
  if (name.starts_with("#x") || name.starts_with("#X")) {
    c = reference_number(name.substr(2), 16);
  } else if (name.starts_with('#')) {
    c = reference_number(name.substr(1), 10);
  }
  if (!c) return 0;
  std::string encoded;
  utf8::append(encoded, *c);
  return put(encoded);
}

// A reference is never shorter than what it stands for ("&#0;" is four bytes, "&#x10000;" nine).
void decode_entities_in_place(std::string& buffer) {
  constexpr std::size_t kLongestName = 10;
  const std::string_view s = buffer;
  Compactor out(buffer);
  std::size_t i = 0;
  while ((i = s.find('&', i)) != npos) {
    const std::size_t semi = s.substr(i + 1, kLongestName + 1).find(';');
    char text[4];
    const std::size_t n = semi == npos ? 0 : reference_text(s.substr(i + 1, semi), text);
    if (n == 0) {
      ++i;
      continue;
    }
    const std::size_t end = i + 1 + semi + 1;
    out.replace(i, end, std::string_view(text, n));
    i = end;
  }
  out.finish();
}

}  // namespace

std::string decode_html_entities(std::string_view text) {
  std::string buffer(text);
  decode_entities_in_place(buffer);
  return buffer;
}

std::string html_to_plain_text(std::string_view html) {
  std::string buffer(html);
  remove_hidden_elements(buffer);
  mark_line_breaks(buffer);
  remove_tags(buffer);
  decode_entities_in_place(buffer);
  return buffer;
}

}  // namespace orvale::ingest
