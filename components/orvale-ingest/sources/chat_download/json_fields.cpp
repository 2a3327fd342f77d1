/*
 * These helpers read optional texts and integers out of JSON values, treating a null pointer like
 * a value of the wrong type. They also give the normalised, trimmed form in which the readers
 * store text.
 */
#include "orvale-ingest/sources/chat_download/json_fields.hpp"

#include "orvale-ingest/text/normalize.hpp"
#include "orvale-ingest/text/unicode.hpp"

namespace orvale::ingest {

std::optional<std::string_view> json_string(const json::JsonValue* value) {
  if (!value) return std::nullopt;
  const auto s = value->as_string();
  if (!s) return std::nullopt;
  return std::string_view(*s);
}

std::optional<std::string_view> json_non_blank_string(const json::JsonValue* value) {
  auto s = json_string(value);
  // `is_blank` is applied to the viewed string, so text that is only white space gives none, the
  // same as a missing value.
  if (!s || unicode::is_blank(*s)) return std::nullopt;
  return s;
}

std::optional<std::int64_t> json_int64(const json::JsonValue* value) {
  const auto* n = value ? value->as_number() : nullptr;
  if (!n) return std::nullopt;
  // A negative integer always fits, so it is returned as it stands.
  if (n->kind == json::Number::Kind::NegInt) return n->i;
  // A positive integer above INT64_MAX gives none; so does any number whose kind is neither
  // integer kind.
  if (n->kind == json::Number::Kind::PosInt && n->u <= static_cast<std::uint64_t>(INT64_MAX)) {
    return static_cast<std::int64_t>(n->u);
  }
  return std::nullopt;
}

std::string normalized_trimmed(std::string_view text) {
  std::string normalized = normalize_text(text);
  const std::string_view trimmed = unicode::trim(normalized);
  // When trimming removed nothing, the normalised string is returned as it is, which avoids a
  // second copy.
  if (trimmed.size() == normalized.size()) return normalized;
  return std::string(trimmed);
}

}  // namespace orvale::ingest
