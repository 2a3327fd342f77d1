/*
 * Scans the tags of an SMS backup and decodes attribute values. SmsTagScanner::next finds each '<'
 * with memchr from the saved offset at_, skips comments and declarations, then splits the tag name
 * and quoted attributes using the byte-class table, keeping views into the input. Values stay raw
 * until SmsElement::first or present asks for one. Then decode_sms_attribute_value resolves
 * character references via reference_at and reference_number and pairs surrogates, writing into
 * the caller's buffer only when the raw bytes cannot be returned as they are.
 */
#include "orvale-ingest/sources/chat_download/sms_scanner.hpp"

#include <array>
#include <cstdint>
#include <cstring>

#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {
namespace {

constexpr bool is_space(char c) noexcept { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// Bit flags, combined per byte in kByteClass.
enum : std::uint8_t { kSpace = 1, kEndsTagName = 2, kEndsAttributeName = 4 };

// Whitespace and '>' end both kinds of name; '/' ends only a tag name and '=' only an attribute
// name, so "<br/>" has the name "br".
constexpr std::array<std::uint8_t, 256> kByteClass = [] {
  std::array<std::uint8_t, 256> table{};
  for (const char c : {'\t', '\n', '\f', '\r', ' '}) table[static_cast<unsigned char>(c)] = kSpace | kEndsTagName | kEndsAttributeName;
  table['/'] = kEndsTagName;
  table['>'] = kEndsTagName | kEndsAttributeName;
  table['='] = kEndsAttributeName;
  return table;
}();

constexpr bool has_class(char c, std::uint8_t mask) noexcept {
  return (kByteClass[static_cast<unsigned char>(c)] & mask) != 0;
}

// Gives npos instead of calling memchr at or past the end, so callers may pass an offset equal to
// the size, such as close + 1 after a final quote.
std::size_t find_byte(std::string_view bytes, char c, std::size_t from) noexcept {
  if (from >= bytes.size()) return std::string_view::npos;
  const void* found = std::memchr(bytes.data() + from, c, bytes.size() - from);
  return found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data()) : std::string_view::npos;
}

constexpr char32_t kReplacement = 0xFFFD;

// A character reference at an "&": the ";" at most ten bytes on, and a body of one of the five
// names or a number that fits in 32 bits.
struct Reference {
  char32_t value = 0;
  bool numeric = false;
  std::size_t length = 0;  // from the "&" through the ";"
};

// Checks the running value after each digit, so it can never wrap; hex letters count only for base
// 16, and empty digits, as in "&#;" or "&#x;", give none.
std::optional<std::uint32_t> reference_number(std::string_view digits, unsigned base) noexcept {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : digits) {
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    value = value * base + digit;
    if (value > UINT32_MAX) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

// The ';' is searched for only in the ten bytes after '&' (fewer near the end), so a body has at
// most nine bytes. In "a&amp;b" with amp 1, ';' lies 3 on, the body is "amp" and length is 5.
// Names are case-sensitive, so "&AMP;" is no reference.
std::optional<Reference> reference_at(std::string_view raw, std::size_t amp) noexcept {
  const std::size_t window = std::min<std::size_t>(raw.size() - amp - 1, 10);
  const std::size_t semi = raw.substr(amp + 1, window).find(';');
  if (semi == std::string_view::npos) return std::nullopt;
  const std::string_view body = raw.substr(amp + 1, semi);
  const std::size_t length = semi + 2;
  static constexpr std::pair<std::string_view, char32_t> kNamed[] = {
      {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"amp", '&'}};
  for (const auto& [name, value] : kNamed) {
    if (body == name) return Reference{value, false, length};
  }
  if (!body.starts_with('#')) return std::nullopt;
  // Both "x" and "X" mark hexadecimal: "&#x1F600;" has the body "#x1F600" and the value 0x1F600.
  const bool hex = body.size() >= 2 && (body[1] == 'x' || body[1] == 'X');
  const auto number = reference_number(body.substr(hex ? 2 : 1), hex ? 16 : 10);
  if (!number) return std::nullopt;
  return Reference{static_cast<char32_t>(*number), true, length};
}

// The UTF-16 surrogate ranges, which are never characters on their own.
constexpr bool is_high_surrogate(char32_t v) noexcept { return v >= 0xD800 && v <= 0xDBFF; }
constexpr bool is_low_surrogate(char32_t v) noexcept { return v >= 0xDC00 && v <= 0xDFFF; }

}  // namespace

// Only the first attribute of that name counts; later duplicates are never read. Each call may
// overwrite `buffer`.
std::optional<std::string_view> SmsElement::first(std::string_view attribute, std::string& buffer) const {
  for (const SmsAttribute& a : attributes) {
    if (a.name == attribute) return decode_sms_attribute_value(a.value, buffer);
  }
  return std::nullopt;
}

std::optional<std::string_view> SmsElement::present(std::string_view attribute, std::string& buffer) const {
  auto value = first(attribute, buffer);
  if (value && (value->empty() || *value == "null")) return std::nullopt;
  return value;
}

bool SmsTagScanner::next(SmsElement& element) {
  const std::size_t n = bytes_.size();
  for (;;) {
    const std::size_t lt = find_byte(bytes_, '<', at_);
    if (lt == std::string_view::npos) {
      at_ = n;
      return false;
    }
    // Both '<!' and '<?' start something skipped: a comment runs to "-->", any other such form to
    // the next '>'.
    if (lt + 1 < n && (bytes_[lt + 1] == '!' || bytes_[lt + 1] == '?')) {
      std::size_t resume;
      if (bytes_.substr(lt).starts_with("<!--")) {
        // Searching from lt + 4 keeps "<!-->" from being closed by its own opening dashes.
        const std::size_t close = bytes_.find("-->", lt + 4);
        resume = close == std::string_view::npos ? close : close + 3;
      } else {
        const std::size_t gt = find_byte(bytes_, '>', lt + 2);
        resume = gt == std::string_view::npos ? gt : gt + 1;
      }
      if (resume == std::string_view::npos) {
        at_ = n;
        return false;
      }
      at_ = resume;
      continue;
    }

    std::size_t p = lt + 1;
    element.end_tag = p < n && bytes_[p] == '/';
    if (element.end_tag) ++p;
    const std::size_t name_start = p;
    while (p < n && !has_class(bytes_[p], kEndsTagName)) ++p;
    // A '<' followed by whitespace gives an empty name.
    element.name = bytes_.substr(name_start, p - name_start);
    // Clearing keeps the vector's capacity, so reusing one element across calls avoids new
    // allocations.
    element.attributes.clear();

    for (;;) {
      while (p < n && is_space(bytes_[p])) ++p;
      if (p >= n) {
        // A tag cut off by the end of the data still counts.
        at_ = n;
        return true;
      }
      // The '/' of "/>" or the '>' ends the attributes; the search for '>' below finishes the tag.
      if (bytes_[p] == '/' || bytes_[p] == '>') break;
      const std::size_t attribute_start = p;
      while (p < n && !has_class(bytes_[p], kEndsAttributeName)) ++p;
      const std::string_view name = bytes_.substr(attribute_start, p - attribute_start);
      while (p < n && is_space(bytes_[p])) ++p;
      if (p >= n || bytes_[p] != '=') continue;  // a name without a value is dropped
      ++p;
      while (p < n && is_space(bytes_[p])) ++p;
      if (p >= n || (bytes_[p] != '"' && bytes_[p] != '\'')) break;  // an unquoted value ends the attributes
      const char quote = bytes_[p++];
      const std::size_t close = find_byte(bytes_, quote, p);
      // An unclosed quote takes the value to the end of the data, and the scan then ends there.
      const std::size_t value_end = close == std::string_view::npos ? n : close;
      if (name != "data") element.attributes.push_back({name, bytes_.substr(p, value_end - p)});
      p = close == std::string_view::npos ? n : close + 1;
    }

    // Searching from where the attributes stopped skips the unread rest of the tag, such as an
    // unquoted value; without a '>', the next call finds no further '<'.
    const std::size_t gt = find_byte(bytes_, '>', p);
    at_ = gt == std::string_view::npos ? n : gt + 1;
    return true;
  }
}

std::string_view decode_sms_attribute_value(std::string_view raw, std::string& buffer) {
  std::size_t amp = raw.find('&');
  // Fast path: the view is returned without copying.
  if (amp == std::string_view::npos) {
    if (utf8::is_valid(raw)) return raw;
    buffer = utf8::to_valid_lossy(raw);
    return buffer;
  }

  // The bytes before the first '&' go in unchanged.
  buffer.assign(raw.substr(0, amp));
  std::optional<char32_t> held;  // a high surrogate waiting for its low half
  // A high surrogate not followed directly by a low-surrogate reference becomes U+FFFD.
  const auto release_held = [&] {
    if (held) utf8::append(buffer, kReplacement);
    held.reset();
  };
  std::size_t at = amp;
  while (at < raw.size()) {
    // A literal run up to the next '&' is appended in one piece, and it ends any pending high
    // surrogate.
    if (raw[at] != '&') {
      release_held();
      amp = raw.find('&', at);
      if (amp == std::string_view::npos) amp = raw.size();
      buffer.append(raw.substr(at, amp - at));
      at = amp;
      continue;
    }
    const auto reference = reference_at(raw, at);
    // An '&' that starts no recognised reference stays a literal '&', and scanning resumes on the
    // next byte.
    if (!reference) {
      release_held();
      buffer.push_back('&');
      ++at;
      continue;
    }
    at += reference->length;
    const char32_t v = reference->value;
    if (!reference->numeric) {
      release_held();
      utf8::append(buffer, v);
    } else if (held && is_low_surrogate(v)) {
      // "&#xD83D;&#xDE00;" gives 0x3D * 0x400 + 0x200 + 0x10000 = 0x1F600.
      utf8::append(buffer, (*held - 0xD800) * 0x400 + (v - 0xDC00) + 0x10000);
      held.reset();
    } else {
      release_held();
      // A second high surrogate in a row turns the first into U+FFFD, then waits in its place.
      if (is_high_surrogate(v)) {
        held = v;
      } else {
        // A lone low surrogate or a value above U+10FFFF becomes U+FFFD.
        utf8::append(buffer, is_low_surrogate(v) || v > 0x10FFFF ? kReplacement : v);
      }
    }
  }
  // A high surrogate still pending at the end becomes U+FFFD.
  release_held();
  // References give whole characters, so invalid bytes of the raw text stay the same maximal
  // subparts when the decoded whole is made valid.
  if (!utf8::is_valid(buffer)) buffer = utf8::to_valid_lossy(buffer);
  return buffer;
}

}  // namespace orvale::ingest
