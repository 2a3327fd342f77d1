/*
 * Builds the readers' error messages. Each factory formats one fixed pattern around a found
 * value's description, an expected name or a count, and returns a JsonError with no position.
 * Unexpected::describe renders found values, through float_display for floats and quoted for
 * strings, and expected_names lists the accepted names for unknown variants and fields. text()
 * appends the position only when one is known.
 */
#include "orvale-ingest/json/error.hpp"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace orvale::ingest::json {

std::string JsonError::text() const {
  if (!has_position()) return message;
  return fmt::format("{} at line {} column {}", message, line, column);
}

// Worked examples: 5 is written "5e+00", giving digits "5" and point 1, so it becomes "5.0".
// 1.5e-7 gives digits "15" and point -6, so it becomes "0." plus six zeros plus "15". 123.45 gives
// digits "12345" and point 3, so it becomes "123.45".
std::string float_display(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // The shortest round-trip digits, laid out without an exponent ("1e39" is 1 and 39 zeros).
  char buf[64];
  // Scientific format with no precision gives the shortest digits that read back to the same
  // double; 64 bytes hold any such text.
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
  std::string out;
  if (sci.front() == '-') {
    out += '-';
    sci.remove_prefix(1);
  }
  const auto e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e)) {
    if (c != '.') digits += c;
  }
  int exponent = 0;
  // A leading '+' is skipped because from_chars does not accept one in the exponent.
  std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exponent);
  // digits d0 d1 d2 ... stand for d0.d1d2... x 10^exponent
  const int point = exponent + 1;  // digits before the decimal point
  if (point <= 0) {
    out += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (static_cast<std::size_t>(point) >= digits.size()) {
    out += digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0') + ".0";
  } else {
    out += digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
  }
  return out;
}

namespace {

// Debug-style quoting of a found string: quotes, backslash and control characters escaped.
std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += fmt::format("\\u{{{:x}}}", c);
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace

// Both integer kinds print as integer `N`, so -3 and 3 differ only by their sign.
std::string Unexpected::describe() const {
  switch (kind) {
    case Kind::Unit: return "unit value";
    case Kind::Bool: return boolean ? "boolean `true`" : "boolean `false`";
    case Kind::Unsigned: return fmt::format("integer `{}`", unsigned_value);
    case Kind::Signed: return fmt::format("integer `{}`", signed_value);
    case Kind::Float: return fmt::format("floating point `{}`", float_display(float_value));
    case Kind::Str: return "string " + quoted(str);
    case Kind::Seq: return "sequence";
    case Kind::Map: return "map";
  }
  return {};
}

// For example, a string found where a boolean was wanted gives: invalid type: string "x", expected
// a boolean.
JsonError invalid_type(const Unexpected& found, std::string_view expected) {
  return {fmt::format("invalid type: {}, expected {}", found.describe(), expected)};
}
JsonError invalid_value(const Unexpected& found, std::string_view expected) {
  return {fmt::format("invalid value: {}, expected {}", found.describe(), expected)};
}
// For example, invalid_length(1, "a tuple of size 2") gives: invalid length 1, expected a tuple of
// size 2.
JsonError invalid_length(std::size_t length, std::string_view expected) {
  return {fmt::format("invalid length {}, expected {}", length, expected)};
}
JsonError missing_field(std::string_view key) { return {fmt::format("missing field `{}`", key)}; }
JsonError duplicate_field(std::string_view key) { return {fmt::format("duplicate field `{}`", key)}; }

namespace {
// Zero names give `none`. One name gives `a`, two give `a` or `b`, and three or more give one of
// `a`, `b`, `c`.
std::string expected_names(const std::string_view* names, std::size_t count, std::string_view none) {
  std::string expected;
  if (count == 0) {
    expected = none;
  } else if (count == 1) {
    expected = fmt::format("`{}`", names[0]);
  } else if (count == 2) {
    expected = fmt::format("`{}` or `{}`", names[0], names[1]);
  } else {
    expected = "one of ";
    for (std::size_t i = 0; i < count; ++i) {
      if (i) expected += ", ";
      expected += fmt::format("`{}`", names[i]);
    }
  }
  return expected;
}
}  // namespace

JsonError unknown_variant(std::string_view name, const std::string_view* names, std::size_t count) {
  return {fmt::format("unknown variant `{}`, expected {}", name, expected_names(names, count, "there are no variants"))};
}

JsonError unknown_field(std::string_view key, const std::string_view* names, std::size_t count) {
  return {fmt::format("unknown field `{}`, expected {}", key, expected_names(names, count, "there are no fields"))};
}

// Singular for one element ("1 element in sequence"); any other count, zero included, is plural.
std::string expected_in_seq(std::size_t count) {
  return count == 1 ? std::string("1 element in sequence") : fmt::format("{} elements in sequence", count);
}

}  // namespace orvale::ingest::json
