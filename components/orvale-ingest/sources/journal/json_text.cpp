/*
 * Turns parsed JSON values into plain text for the journal record readers. Numbers keep their
 * written text unless they are floats, which float_text lays out again from the shortest
 * round-trip digits. json_value_to_text walks arrays and objects recursively with a depth count.
 * For objects it takes members in text-key priority from text_members_in_order. For arrays it
 * joins element texts through array_element_texts. Strings end the walk at any depth.
 * text_or_embedded_json is the entry point for table cells: it parses a cell that opens like JSON
 * and falls back to the cell's cleaned text.
 */
#include "orvale-ingest/sources/journal/json_text.hpp"

#include <algorithm>
#include <charconv>
#include <utility>

#include "orvale-ingest/sources/journal/record_keys.hpp"
#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/clean_text.hpp"
#include "orvale-ingest/text/unicode.hpp"

namespace orvale::ingest {
namespace {

// Shortest round-trip digits, laid out in plain notation for exponents up to 16 and down to -5 and
// in scientific notation beyond.
std::string float_text(double value) {
  char buffer[64];
  // With no precision, scientific to_chars gives the shortest digits that read back as the same
  // double, shaped "d.ddde±XX". The buffer is large enough for any finite double.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  std::string_view s(buffer, static_cast<std::size_t>(written.ptr - buffer));
  std::string out;
  // The sign is copied first, so that the digit and exponent positions below always start at the
  // first digit; -0.0 gives "-0e+00" and so "-0.0".
  if (s.starts_with('-')) {
    out += '-';
    s.remove_prefix(1);
  }
  const std::size_t e = s.find('e');
  std::string digits;
  // Drops the point so that digits holds only the mantissa digits, for example "25" for 2.5.
  for (const char c : s.substr(0, e)) {
    if (c != '.') digits += c;
  }
  int exponent = 0;
  std::string_view exp_text = s.substr(e + 1);
  // from_chars does not accept a leading '+', so it is removed before the exponent is parsed.
  if (exp_text.starts_with('+')) exp_text.remove_prefix(1);
  std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
  const int length = static_cast<int>(digits.size());
  const int kk = exponent + 1;  // the value is 0.digits × 10^kk
  // When the value is a whole number, k is the count of zeros that must follow the digits.
  const int k = kk - length;
  // Whole numbers with at most 16 integer digits: 1e2 gives digits "1", kk 3, k 2, so "100.0". For
  // 1e16, kk is 17 and the value goes to the last branch as "1e16".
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

// Only floats are rebuilt, so "2.50" becomes "2.5". Any other number returns its source text,
// which keeps an integer such as 18446744073709551615 exact.
std::string json_number_text(const json::JsonNumber& number) {
  if (number.kind == json::Number::Kind::Float) return float_text(number.f);
  return std::string(number.text);
}

std::optional<std::string> json_field_as_text(const json::JsonValue& value, std::string_view key) {
  const json::JsonValue* member = value.find(key);
  if (!member) return std::nullopt;
  // Strings are returned raw, neither trimmed nor cleaned; booleans, null, arrays and objects fall
  // through to none.
  if (const auto* s = member->as_string()) return std::string(*s);
  if (const auto* n = member->as_number()) return json_number_text(*n);
  return std::nullopt;
}

std::vector<const json::JsonValue*> text_members_in_order(const json::JsonValue::Object& members) {
  std::vector<std::pair<std::size_t, const json::JsonValue*>> found;  // (place, value)
  for (const auto& [key, value] : members) {
    // Keys are folded before lookup, so "Full_Text" matches "fulltext"; members whose key is not a
    // text key are skipped.
    if (const auto place = text_key_place(fold_ascii_alnum(key))) found.emplace_back(*place, &value);
  }
  // The sort compares only the place, so members of equal place stay in the order the Object
  // iterates them.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const json::JsonValue*> ordered;
  ordered.reserve(found.size());
  for (const auto& f : found) ordered.push_back(f.second);
  return ordered;
}

std::vector<std::string> array_element_texts(const json::JsonValue::Array& elements, std::size_t depth) {
  std::vector<std::string> texts;
  for (const auto& e : elements) {
    std::string t = json_value_to_text(e, depth + 1);
    // Only blank texts are dropped; kept texts are not trimmed, so " x " stays " x ".
    if (!unicode::is_blank(t)) texts.push_back(std::move(t));
  }
  return texts;
}

std::string json_value_to_text(const json::JsonValue& value, std::size_t depth) {
  // Deeper structures are layout, not writing.
  constexpr std::size_t kMaxDepth = 3;
  // Strings are tested before the depth limit, so a string at depth 3 still yields text; only
  // containers stop there.
  if (const auto* s = value.as_string()) return clean_text_value(*s);
  if (depth >= kMaxDepth) return {};
  if (const auto* elements = value.as_array()) {
    std::string joined;
    for (const auto& t : array_element_texts(*elements, depth)) {
      if (!joined.empty()) joined += '\n';
      joined += t;
    }
    return joined;
  }
  if (const auto* members = value.as_object()) {
    // Members are tried by priority, and a member whose text is blank hands over to the next one.
    for (const json::JsonValue* member : text_members_in_order(*members)) {
      std::string t = json_value_to_text(*member, depth + 1);
      if (!unicode::is_blank(t)) return t;
    }
  }
  return {};
}

// Only the first character is examined, so callers must trim leading spaces first, as
// first_text_column does.
std::string text_or_embedded_json(std::string_view text) {
  if (!text.empty() && (text.front() == '{' || text.front() == '[')) {
    if (const auto parsed = json::parse_json_value_text(text)) {
      std::string t = json_value_to_text(*parsed, 0);
      // A cell that parses but yields blank text, such as {"title":"only"}, gives the cleaned cell
      // itself, as a cell that fails to parse does.
      if (!unicode::is_blank(t)) return t;
    }
  }
  return clean_text_value(text);
}

}  // namespace orvale::ingest
