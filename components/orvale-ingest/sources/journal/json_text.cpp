#include "orvale-ingest/sources/journal/json_text.hpp"

#include <charconv>

namespace orvale::ingest {
namespace {

// Shortest round-trip digits, laid out in plain notation for exponents up to 16 and down to -5 and
// in scientific notation beyond.
std::string float_text(double value) {
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string_view s(buffer, static_cast<std::size_t>(written.ptr - buffer));
  std::string out;
  if (s.starts_with('-')) {
    out += '-';
    s.remove_prefix(1);
  }
  const std::size_t e = s.find('e');
  std::string digits;
  for (const char c : s.substr(0, e)) {
    if (c != '.') digits += c;
  }
  int exponent = 0;
  std::string_view exp_text = s.substr(e + 1);
  if (exp_text.starts_with('+')) exp_text.remove_prefix(1);
  std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
  const int length = static_cast<int>(digits.size());
  const int kk = exponent + 1;  // the value is 0.digits × 10^kk
  const int k = kk - length;
  if (k >= 0 && kk <= 16) {
    out += digits;
    out.append(static_cast<std::size_t>(k), '0');
    out += ".0";
  } else if (kk > 0 && kk <= 16) {
    out += digits.substr(0, static_cast<std::size_t>(kk));
    out += '.';
    out += digits.substr(static_cast<std::size_t>(kk));
  } else if (kk > -5 && kk <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-kk), '0');
    out += digits;
  } else {
    out += digits[0];
    if (length > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += 'e';
    out += std::to_string(kk - 1);
  }
  return out;
}

}  // namespace

std::string json_number_text(const json::JsonNumber& number) {
  if (number.kind == json::Number::Kind::Float) return float_text(number.f);
  return number.text;
}

std::optional<std::string> json_field_as_text(const json::JsonValue& value, std::string_view key) {
  const json::JsonValue* member = value.find(key);
  if (!member) return std::nullopt;
  if (const auto* s = member->as_string()) return *s;
  if (const auto* n = member->as_number()) return json_number_text(*n);
  return std::nullopt;
}

}  // namespace orvale::ingest
