#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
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
  std::string_view text;
  bool operator==(const JsonNumber& o) const { return kind == o.kind && text == o.text; }
};

class JsonValue;
struct JsonMember;
class JsonDocument;

namespace detail {

// The first word of a value that is no string: bit 63 set (a string's first word, a length or a
// user-space address, never has it), the type in bits 56 to 62, a count in the low 48 bits.
constexpr std::uint64_t kTaggedBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kCountMask = (std::uint64_t{1} << 48) - 1;

class ValueBuilder;

}  // namespace detail

// The elements of an array or the members of an object: a view into the document.
template <class Element> class JsonRange {
 public:
  JsonRange() noexcept = default;  // empty
  std::size_t size() const noexcept { return static_cast<std::size_t>(head_ & detail::kCountMask); }
  bool empty() const noexcept { return size() == 0; }
  const Element* begin() const noexcept { return first_; }
  const Element* end() const noexcept { return first_ + size(); }
  const Element& operator[](std::size_t i) const noexcept { return first_[i]; }

 private:
  friend class JsonValue;
  friend class detail::ValueBuilder;
  JsonRange(std::uint64_t head, const Element* first) noexcept : head_(head), first_(first) {}

  std::uint64_t head_ = 0;
  const Element* first_ = nullptr;
};

using JsonArray = JsonRange<JsonValue>;
using JsonObject = JsonRange<JsonMember>;

// The generic JSON value that importers walk: 16 bytes, a node of the document that holds it (see
// `JsonDocument`), so it is only ever used by reference. An object holds each key once (the last
// value where the text repeats a key) with its members in ascending byte order of their keys.
class JsonValue {
 public:
  using Array = JsonArray;
  using Object = JsonObject;
  enum class Type : std::uint8_t { Null, Bool, Number, String, Array, Object };

  JsonValue() noexcept = default;
  // A value belongs to its document: a copy could outlive it.
  JsonValue(const JsonValue&) = delete;
  JsonValue& operator=(const JsonValue&) = delete;

  Type type() const noexcept {
    std::uint64_t head;
    std::memcpy(&head, &p_, sizeof head);
    return (head & detail::kTaggedBit) ? static_cast<Type>((head >> 56) & 0x7F) : Type::String;
  }
  bool is_null() const noexcept { return type() == Type::Null; }
  const bool* as_bool() const noexcept;
  const JsonNumber* as_number() const noexcept {
    return type() == Type::Number ? static_cast<const JsonNumber*>(p_.tagged.pointer) : nullptr;
  }
  const std::string_view* as_string() const noexcept { return type() == Type::String ? &p_.string : nullptr; }
  const Array* as_array() const noexcept { return type() == Type::Array ? &p_.array : nullptr; }
  const Object* as_object() const noexcept { return type() == Type::Object ? &p_.object : nullptr; }
  // The member `key` of an object, or null when this is no object or has no such member.
  const JsonValue* find(std::string_view key) const noexcept;

  bool operator==(const JsonValue& o) const noexcept;

 protected:
  struct Tagged {
    std::uint64_t head;
    const void* pointer;
  };
  // A string is its view; every other value a tagged head and a pointer (a number's record, the
  // first element or member) or nothing.
  union Payload {
    constexpr Payload() noexcept : tagged{detail::kTaggedBit, nullptr} {}
    constexpr explicit Payload(Tagged t) noexcept : tagged(t) {}
    constexpr explicit Payload(std::string_view s) noexcept : string(s) {}
    explicit Payload(Array a) noexcept : array(a) {}
    explicit Payload(Object o) noexcept : object(o) {}

    Tagged tagged;
    std::string_view string;
    Array array;
    Object object;
  };
  static constexpr std::uint64_t head_of(Type type, std::uint64_t count) noexcept {
    return detail::kTaggedBit | (static_cast<std::uint64_t>(type) << 56) | count;
  }

  explicit JsonValue(const Payload& p) noexcept : p_(p) {}

  Payload p_;

 private:
  friend class detail::ValueBuilder;
  friend class JsonDocument;
};

// A member of an object.
struct JsonMember {
  std::string_view first;
  JsonValue second;
};

static_assert(sizeof(JsonValue) == 16 && sizeof(JsonMember) == 32);

// A parsed document: its root value, and the memory every value, string and number text of it
// lives in. Values taken from it are valid while the document lives (moving it keeps them valid).
class JsonDocument : public JsonValue {
 public:
  JsonDocument() noexcept = default;
  JsonDocument(JsonDocument&& o) noexcept : JsonValue(o.p_), blocks_(std::move(o.blocks_)) { o.p_ = Payload{}; }
  JsonDocument& operator=(JsonDocument&& o) noexcept {
    p_ = o.p_;
    blocks_ = std::move(o.blocks_);
    o.p_ = Payload{};
    return *this;
  }
  ~JsonDocument() = default;

  const JsonValue& root() const noexcept { return *this; }

 private:
  friend class detail::ValueBuilder;
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
};

// One document, strictly (no byte-order mark, nesting at most 127 deep, nothing after the value).
// Text is valid UTF-8 by construction; bytes are checked. The document keeps its own copy of every
// string, so `text` may go once the call returns.
Result<JsonDocument> parse_json_value_text(std::string_view text);
Result<JsonDocument> parse_json_value_bytes(std::string_view bytes);
// A JSON array of strings.
Result<std::vector<std::string>> parse_json_string_list(std::string_view text);

// The generic value of a buffered tree, holding its own copy of the tree's strings.
JsonDocument to_json_value(ContentRef v);

}  // namespace orvale::ingest::json
