/*
 * Produces JSON text in a string owned by the caller. Two free functions escape strings and format
 * floats. `Writer` appends scalars directly and tracks nesting with a level count and a
 * `has_value_` stack holding one flag per open container. The flag decides where commas go and
 * whether a closing bracket gets its own indented line. Callers call `key` before each member
 * value and `element` before each array element, and close each `begin_*` with the matching
 * `end_*`.
 */
#include "orvale-ingest/json/writer.hpp"

#include <cassert>
#include <charconv>
#include <cmath>

#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest::json {
namespace {

// Built at compile time. Marks bytes 0x00 to 0x1F, the quote and the backslash. Bytes from 0x80 up
// are not marked, so UTF-8 sequences pass through untouched.
struct EscapeTable {
  bool escape[256] = {};
  constexpr EscapeTable() {
    for (int c = 0; c < 0x20; ++c) escape[c] = true;
    escape[static_cast<unsigned char>('"')] = true;
    escape[static_cast<unsigned char>('\\')] = true;
  }
};
constexpr EscapeTable kEscape;

void append_escape(std::string& out, unsigned char c) {
  switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\f': out += "\\f"; return;
    case '\r': out += "\\r"; return;
    default: {
      static constexpr char kHex[] = "0123456789abcdef";
      const char esc[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
      out.append(esc, 6);
    }
  }
}

}  // namespace

void append_json_string(std::string& out, std::string_view s) {
  // Importers decode text before it reaches the model; invalid bytes here are a regression.
  assert(utf8::is_valid(s));
  out += '"';
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* const end = p + s.size();
  const auto* run = p;
  // `run` marks where the pending unescaped bytes start. Each stretch between escapes is copied
  // with one append, and the tail is appended after the loop.
  for (; p < end; ++p) {
    if (kEscape.escape[*p]) {
      out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
      append_escape(out, *p);
      run = p + 1;
    }
  }
  out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(end - run));
  out += '"';
}

void write_json_float(std::string& out, float value) {
  char buf[48];
  // The magnitude bound keeps the cast within `int64_t`. Negative zero casts to 0, so it is
  // written as "0".
  if (std::isfinite(value) && std::fabs(value) < 1e15f && value - std::trunc(value) == 0.0f) {
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(value));
    out.append(buf, r.ptr);
    return;
  }
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // `to_chars` without a format gives the shortest text that reads back to the same float. Its
  // exponent is rewritten: "1e+20" becomes "1e20", and "1.5e-07" becomes "1.5e-7". The
  // zero-skipping loop stops one character before the end, so an exponent of zero keeps its digit.
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  // to_chars writes exponents as e+20 and e-07; JSON readers take both, but keep the plain e20, e-7.
  std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
  const auto e = text.find('e');
  if (e == std::string_view::npos) {
    out.append(text);
    return;
  }
  out.append(text.substr(0, e + 1));
  std::size_t i = e + 1;
  if (text[i] == '+') {
    ++i;
  } else if (text[i] == '-') {
    out += '-';
    ++i;
  }
  while (i + 1 < text.size() && text[i] == '0') ++i;
  out.append(text.substr(i));
}

void Writer::unsigned_integer(std::uint64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, r.ptr);
}

void Writer::signed_integer(std::int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, r.ptr);
}

void Writer::string(std::string_view s) { append_json_string(out_, s); }

void Writer::newline_indent() {
  out_ += '\n';
  // The width is `indent_` times the current depth: indent 2 at level 3 gives six spaces.
  out_.append(static_cast<std::size_t>(indent_ * level_), ' ');
}

void Writer::begin_object() {
  out_ += '{';
  ++level_;
  has_value_.push_back(false);
}

// A comma goes before every member except the first in its object. The key is written as given,
// without escaping.
void Writer::key(std::string_view key) {
  if (has_value_.back()) out_ += ',';
  has_value_.back() = true;
  if (indent_) newline_indent();
  out_ += '"';
  out_ += key;
  out_ += indent_ ? "\": " : "\":";
}

void Writer::end_object() {
  // The level drops before the newline so the closing brace lines up with the line that opened the
  // object. An empty container stays `{}` or `[]` on one line.
  --level_;
  if (indent_ && has_value_.back()) newline_indent();
  has_value_.pop_back();
  out_ += '}';
}

void Writer::begin_array() {
  out_ += '[';
  ++level_;
  has_value_.push_back(false);
}

void Writer::element() {
  if (has_value_.back()) out_ += ',';
  has_value_.back() = true;
  if (indent_) newline_indent();
}

void Writer::end_array() {
  --level_;
  if (indent_ && has_value_.back()) newline_indent();
  has_value_.pop_back();
  out_ += ']';
}

}  // namespace orvale::ingest::json
