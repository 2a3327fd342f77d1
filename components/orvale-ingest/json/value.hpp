#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "orvale-ingest/json/content.hpp"
#include "orvale-ingest/json/error.hpp"

namespace orvale::ingest::json {

// A number as read: a non-negative integer, a negative integer or a float, with its text.
struct JsonNumber {
  Number::Kind kind = Number::Kind::PosInt;
  std::uint64_t u = 0;
  std::int64_t i = 0;
  double f = 0;
  std::string text;
  bool operator==(const JsonNumber& o) const { return kind == o.kind && text == o.text; }
};

// The generic JSON value that importers walk. An object holds each key once (the last value where
// the text repeats a key) with its members in ascending byte order of their keys.
class JsonValue {
 public:
  using Array = std::vector<JsonValue>;
  using Object = std::vector<std::pair<std::string, JsonValue>>;
  enum class Type : std::uint8_t { Null, Bool, Number, String, Array, Object };

  JsonValue() = default;
  static JsonValue boolean(bool b) { JsonValue v; v.data_ = b; return v; }
  static JsonValue number(JsonNumber n) { JsonValue v; v.data_ = std::move(n); return v; }
  static JsonValue string(std::string s) { JsonValue v; v.data_ = std::move(s); return v; }
  static JsonValue array(Array a) { JsonValue v; v.data_ = std::move(a); return v; }
  // `members` must be sorted by key and unique.
  static JsonValue object(Object members) { JsonValue v; v.data_ = std::move(members); return v; }

  Type type() const noexcept { return static_cast<Type>(data_.index()); }
  bool is_null() const noexcept { return type() == Type::Null; }
  const bool* as_bool() const noexcept { return std::get_if<bool>(&data_); }
  const JsonNumber* as_number() const noexcept { return std::get_if<JsonNumber>(&data_); }
  const std::string* as_string() const noexcept { return std::get_if<std::string>(&data_); }
  const Array* as_array() const noexcept { return std::get_if<Array>(&data_); }
  const Object* as_object() const noexcept { return std::get_if<Object>(&data_); }
  // The member `key` of an object, or null when this is no object or has no such member.
  const JsonValue* find(std::string_view key) const noexcept;

  bool operator==(const JsonValue&) const = default;

 private:
  std::variant<std::monostate, bool, JsonNumber, std::string, Array, Object> data_;
};

// One document, strictly (no byte-order mark, nesting at most 127 deep, nothing after the value).
// Text is valid UTF-8 by construction; bytes are checked.
Result<JsonValue> parse_json_value_text(std::string_view text);
Result<JsonValue> parse_json_value_bytes(std::string_view bytes);
// A JSON array of strings.
Result<std::vector<std::string>> parse_json_string_list(std::string_view text);

// The generic value of a buffered tree.
JsonValue to_json_value(ContentRef v);

}  // namespace orvale::ingest::json
