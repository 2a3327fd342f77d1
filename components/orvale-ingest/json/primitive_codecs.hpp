/*
 * Gives the scalar codecs. Each one reads text by peeking at the first non-whitespace character,
 * reads a tree by checking the node kind, and writes through one Writer call. The integer and
 * float codecs share detail::read_number for text, plus a from_number or from_text step that turns
 * a Number into the value, so text and tree reads give the same messages: a negative or too large
 * integer is an invalid value, and a non-integer is an invalid type. The name structs supply the
 * type names those messages end with. The DefaultCodec specializations at the end are what
 * codec_of picks for each scalar type.
 */
#pragma once
// Codecs of the scalar values: booleans, strings, integers and 32-bit floats.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "orvale-ingest/json/codec_protocol.hpp"
#include "orvale-ingest/json/finite32.hpp"

namespace orvale::ingest::json {

struct BoolCodec {
  using value_type = bool;
  // Only the first letter is checked here; parse_ident matches the rest, so text such as "tru"
  // fails there, not as a type error.
  static Status read(TextReader& rd, bool& out) {
    const auto c = rd.peek_ws();
    if (!c) return detail::eof_value(rd);
    if (*c == 't' || *c == 'f') {
      rd.eat();
      if (auto s = rd.parse_ident(*c == 't' ? "rue" : "alse"); !s) return s;
      out = *c == 't';
      return {};
    }
    return detail::err(rd.peek_invalid_type("a boolean"));
  }
  static Status read(ContentRef v, bool& out) {
    if (v.kind() == ContentNode::Kind::True || v.kind() == ContentNode::Kind::False) {
      out = v.kind() == ContentNode::Kind::True;
      return {};
    }
    return detail::err(invalid_type(v.unexpected(), "a boolean"));
  }
  static void write(Writer& w, bool b) { w.boolean(b); }
};

struct StringCodec {
  using value_type = std::string;
  // The opening quote is eaten here, and the text parse_str gives is copied into `out` with
  // assign.
  static Status read(TextReader& rd, std::string& out) {
    const auto c = rd.peek_ws();
    if (!c) return detail::eof_value(rd);
    if (*c == '"') {
      rd.eat();
      auto s = rd.parse_str();
      if (!s) return detail::err(s.error());
      out.assign(*s);
      return {};
    }
    return detail::err(rd.peek_invalid_type("a string"));
  }
  // A tree string was already decoded when the tree was built, so its text is copied as it is.
  static Status read(ContentRef v, std::string& out) {
    if (v.kind() == ContentNode::Kind::String) {
      out.assign(v.text());
      return {};
    }
    return detail::err(invalid_type(v.unexpected(), "a string"));
  }
  static void write(Writer& w, const std::string& s) { w.string(s); }
};

// The names of the number types in type and value errors.
struct U64Name { static constexpr std::string_view value = "u64"; };
struct UsizeName { static constexpr std::string_view value = "usize"; };
struct U8Name { static constexpr std::string_view value = "u8"; };
struct I64Name { static constexpr std::string_view value = "i64"; };
struct F32Name { static constexpr std::string_view value = "f32"; };

// For PosInt, n.u holds the value. A negative integer is an invalid value: -1 gives "invalid
// value: integer `-1`, expected u64". A float is an invalid type.
template <class Name = U64Name> struct UIntCodec {
  using value_type = std::uint64_t;
  static Status from_number(const Number& n, std::uint64_t& out) {
    if (n.kind == Number::Kind::PosInt) {
      out = n.u;
      return {};
    }
    if (n.kind == Number::Kind::NegInt) return detail::err(invalid_value(n.unexpected(), Name::value));
    return detail::err(invalid_type(n.unexpected(), Name::value));
  }
  static Status read(TextReader& rd, std::uint64_t& out) {
    return detail::read_number(rd, Name::value, [&](const Number& n) { return from_number(n, out); });
  }
  // The value comes from the node's kept text through from_chars, not from a stored number.
  static Status read(ContentRef v, std::uint64_t& out) {
    if (v.kind() == ContentNode::Kind::PosInt) {
      std::from_chars(v.text().data(), v.text().data() + v.text().size(), out);
      return {};
    }
    if (v.kind() == ContentNode::Kind::NegInt) return detail::err(invalid_value(v.unexpected(), Name::value));
    return detail::err(invalid_type(v.unexpected(), Name::value));
  }
  static void write(Writer& w, std::uint64_t v) { w.unsigned_integer(v); }
};

template <class Name = I64Name> struct IntCodec {
  using value_type = std::int64_t;
  // Negative integers arrive already in n.i. A PosInt above INT64_MAX, such as
  // 9223372036854775808, is an invalid value naming i64.
  static Status from_number(const Number& n, std::int64_t& out) {
    if (n.kind == Number::Kind::NegInt) {
      out = n.i;
      return {};
    }
    if (n.kind == Number::Kind::PosInt) {
      if (n.u > static_cast<std::uint64_t>(INT64_MAX)) return detail::err(invalid_value(n.unexpected(), Name::value));
      out = static_cast<std::int64_t>(n.u);
      return {};
    }
    return detail::err(invalid_type(n.unexpected(), Name::value));
  }
  static Status read(TextReader& rd, std::int64_t& out) {
    return detail::read_number(rd, Name::value, [&](const Number& n) { return from_number(n, out); });
  }
  // A Number is rebuilt from the node's text so that from_number applies the same range rules as a
  // text read.
  static Status read(ContentRef v, std::int64_t& out) {
    const auto k = v.kind();
    if (k == ContentNode::Kind::PosInt || k == ContentNode::Kind::NegInt) {
      Number n;
      n.kind = k == ContentNode::Kind::PosInt ? Number::Kind::PosInt : Number::Kind::NegInt;
      const auto t = v.text();
      if (k == ContentNode::Kind::PosInt) {
        std::from_chars(t.data(), t.data() + t.size(), n.u);
      } else {
        std::from_chars(t.data(), t.data() + t.size(), n.i);
      }
      return from_number(n, out);
    }
    return detail::err(invalid_type(v.unexpected(), Name::value));
  }
  static void write(Writer& w, std::int64_t v) { w.signed_integer(v); }
};

// An 8-bit unsigned integer (ages): a larger or negative integer is an invalid value, a fraction an
// invalid type.
struct U8Codec {
  using value_type = std::uint8_t;
  // 255 fits and 256 is an invalid value naming u8. `found` describes the original number, so the
  // message shows the value as it was written.
  static Status narrow(std::uint64_t wide, const Unexpected& found, std::uint8_t& out) {
    if (wide > 0xFF) return detail::err(invalid_value(found, U8Name::value));
    out = static_cast<std::uint8_t>(wide);
    return {};
  }
  static Status read(TextReader& rd, std::uint8_t& out) {
    // The sign and kind checks go through UIntCodec<U8Name>, so even a negative value's message
    // names u8 rather than u64.
    return detail::read_number(rd, U8Name::value, [&](const Number& n) -> Status {
      std::uint64_t wide = 0;
      if (auto s = UIntCodec<U8Name>::from_number(n, wide); !s) return s;
      return narrow(wide, n.unexpected(), out);
    });
  }
  static Status read(ContentRef v, std::uint8_t& out) {
    std::uint64_t wide = 0;
    if (auto s = UIntCodec<U8Name>::read(v, wide); !s) return s;
    return narrow(wide, v.unexpected(), out);
  }
  static void write(Writer& w, std::uint8_t v) { w.unsigned_integer(v); }
};

// Any JSON number, narrowed straight from its text to the nearest 32-bit float. A number beyond the
// 32-bit range is refused rather than kept as an infinity that could not be written back.
struct F32Codec {
  using value_type = Finite32;
  // The text goes straight to a float rather than through a double. If parse_float gives a
  // non-finite result, for example for 1e39, which is beyond the float range, make gives nothing
  // and the number is an invalid value naming f32.
  static Status from_text(std::string_view text, const Unexpected& found, Finite32& out) {
    auto f = Finite32::make(parse_float(text));
    if (!f) return detail::err(invalid_value(found, F32Name::value));
    out = *f;
    return {};
  }
  static Status read(TextReader& rd, Finite32& out) {
    return detail::read_number(rd, F32Name::value, [&](const Number& n) { return from_text(n.text, n.unexpected(), out); });
  }
  // Integers are accepted too and converted from their text, so 3 and 3.0 read the same.
  static Status read(ContentRef v, Finite32& out) {
    const auto k = v.kind();
    if (k == ContentNode::Kind::PosInt || k == ContentNode::Kind::NegInt || k == ContentNode::Kind::Float)
      return from_text(v.text(), v.unexpected(), out);
    return detail::err(invalid_type(v.unexpected(), F32Name::value));
  }
  static void write(Writer& w, Finite32 v) { w.float32(v.value()); }
};

// These map each scalar type to its codec; std::int64_t and std::uint64_t map to the integer
// codecs with their own type names.
template <> struct DefaultCodec<bool> { using type = BoolCodec; };
template <> struct DefaultCodec<std::string> { using type = StringCodec; };
template <> struct DefaultCodec<std::uint8_t> { using type = U8Codec; };
template <> struct DefaultCodec<std::uint64_t> { using type = UIntCodec<U64Name>; };
template <> struct DefaultCodec<std::int64_t> { using type = IntCodec<I64Name>; };
template <> struct DefaultCodec<Finite32> { using type = F32Codec; };

}  // namespace orvale::ingest::json
