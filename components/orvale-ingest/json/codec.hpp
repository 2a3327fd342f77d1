#pragma once
// The record codec: every record gets its JSON writer and its readers (from text and from a
// buffered tree) from one field table, `RecordDef<R>`, and every closed vocabulary from its list of
// names, `VocabDef<E>`. No record has a hand-written reader.
#include <array>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "orvale-ingest/json/content.hpp"
#include "orvale-ingest/json/error.hpp"
#include "orvale-ingest/json/finite32.hpp"
#include "orvale-ingest/json/text_reader.hpp"
#include "orvale-ingest/json/writer.hpp"

namespace orvale::ingest::json {

// ---------------------------------------------------------------------------------------------
// Codec protocol: a struct with `value_type`, `read(TextReader&, value_type&)`,
// `read(ContentRef, value_type&)` and `write(Writer&, const value_type&)`.

template <class T> struct DefaultCodec;  // maps a value type to its codec
template <class T> using codec_of = typename DefaultCodec<T>::type;

namespace detail {

inline std::unexpected<JsonError> err(JsonError e) { return std::unexpected(std::move(e)); }

inline std::unexpected<JsonError> eof_value(const TextReader& rd) {
  return err(rd.peek_error(Syntax::EofWhileParsingValue));
}

inline bool starts_number(char c) { return c == '-' || (c >= '0' && c <= '9'); }

// Reads a number by `from_number`; any other value is a type error expecting `expected`.
template <class FromNumber> Status read_number(TextReader& rd, std::string_view expected, FromNumber&& from_number) {
  const auto c = rd.peek_ws();
  if (!c) return eof_value(rd);
  if (!starts_number(*c)) return err(rd.peek_invalid_type(expected));
  auto n = rd.parse_number();
  if (!n) return err(n.error());
  if (auto s = from_number(*n); !s) return err(rd.fix(s.error()));
  return {};
}

// Reads an object (`object`) or array whose opening bracket is next: the nesting budget, `body` for
// the members or elements, then the closing bracket. A failure raised without a position gets the
// one after the closing bracket.
template <class Body> Status read_enclosed(TextReader& rd, bool object, Body&& body) {
  if (auto s = rd.enter(); !s) return s;
  rd.eat();
  Status ret = body();
  rd.leave();
  const Status end = object ? rd.end_map() : rd.end_seq();
  if (!ret) return err(rd.fix(ret.error()));
  return end;
}

}  // namespace detail

struct BoolCodec {
  using value_type = bool;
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
struct I64Name { static constexpr std::string_view value = "i64"; };
struct F32Name { static constexpr std::string_view value = "f32"; };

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

// Any JSON number, narrowed straight from its text to the nearest 32-bit float. A number beyond the
// 32-bit range is refused rather than kept as an infinity that could not be written back.
struct F32Codec {
  using value_type = Finite32;
  static Status from_text(std::string_view text, const Unexpected& found, Finite32& out) {
    auto f = Finite32::make(parse_float(text));
    if (!f) return detail::err(invalid_value(found, F32Name::value));
    out = *f;
    return {};
  }
  static Status read(TextReader& rd, Finite32& out) {
    return detail::read_number(rd, F32Name::value, [&](const Number& n) { return from_text(n.text, n.unexpected(), out); });
  }
  static Status read(ContentRef v, Finite32& out) {
    const auto k = v.kind();
    if (k == ContentNode::Kind::PosInt || k == ContentNode::Kind::NegInt || k == ContentNode::Kind::Float)
      return from_text(v.text(), v.unexpected(), out);
    return detail::err(invalid_type(v.unexpected(), F32Name::value));
  }
  static void write(Writer& w, Finite32 v) { w.float32(v.value()); }
};

// null or missing gives none.
template <class C> struct OptionCodec {
  using value_type = std::optional<typename C::value_type>;
  static Status read(TextReader& rd, value_type& out) {
    const auto c = rd.peek_ws();
    if (c == 'n') {
      rd.eat();
      if (auto s = rd.parse_ident("ull"); !s) return s;
      out.reset();
      return {};
    }
    out.emplace();
    return C::read(rd, *out);
  }
  static Status read(ContentRef v, value_type& out) {
    if (v.is_null()) {
      out.reset();
      return {};
    }
    out.emplace();
    return C::read(v, *out);
  }
  static void write(Writer& w, const value_type& v) {
    if (v) {
      C::write(w, *v);
    } else {
      w.null();
    }
  }
};

template <class C> struct SeqCodec {
  using value_type = std::vector<typename C::value_type>;
  static Status read(TextReader& rd, value_type& out) {
    const auto c = rd.peek_ws();
    if (!c) return detail::eof_value(rd);
    if (*c != '[') return detail::err(rd.peek_invalid_type("a sequence"));
    return detail::read_enclosed(rd, false, [&] { return elements(rd, out); });
  }
  static Status read(ContentRef v, value_type& out) {
    if (v.kind() != ContentNode::Kind::Array) return detail::err(invalid_type(v.unexpected(), "a sequence"));
    out.clear();
    out.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (auto s = C::read(v.element(i), out[i]); !s) return s;
    }
    return {};
  }
  static void write(Writer& w, const value_type& v) {
    w.begin_array();
    for (const auto& e : v) {
      w.element();
      C::write(w, e);
    }
    w.end_array();
  }

 private:
  static Status elements(TextReader& rd, value_type& out) {
    out.clear();
    bool first = true;
    for (;;) {
      auto more = rd.has_next_element(first);
      if (!more) return detail::err(more.error());
      if (!*more) return {};
      out.emplace_back();
      if (auto s = C::read(rd, out.back()); !s) return s;
    }
  }
};

// A two-element array read into an aggregate of two members, each by its own codec. `Expect` names
// the pair in type and length errors ("a tuple of size 2", "an array of length 2").
template <class T, class C0, class C1, class Expect> struct Tuple2Codec {
  using value_type = T;
  static Status read(TextReader& rd, T& out) {
    const auto c = rd.peek_ws();
    if (!c) return detail::eof_value(rd);
    if (*c != '[') return detail::err(rd.peek_invalid_type(Expect::value));
    return detail::read_enclosed(rd, false, [&] { return elements(rd, out); });
  }
  static Status read(ContentRef v, T& out) {
    if (v.kind() != ContentNode::Kind::Array) return detail::err(invalid_type(v.unexpected(), Expect::value));
    auto& [a, b] = out;
    if (v.size() < 1) return detail::err(invalid_length(v.size(), Expect::value));
    if (auto s = C0::read(v.element(0), a); !s) return s;
    if (v.size() < 2) return detail::err(invalid_length(v.size(), Expect::value));
    if (auto s = C1::read(v.element(1), b); !s) return s;
    if (v.size() > 2) return detail::err(invalid_length(v.size(), expected_in_seq(2)));
    return {};
  }
  static void write(Writer& w, const T& v) {
    const auto& [a, b] = v;
    w.begin_array();
    w.element();
    C0::write(w, a);
    w.element();
    C1::write(w, b);
    w.end_array();
  }

 private:
  static Status elements(TextReader& rd, T& out) {
    auto& [a, b] = out;
    bool first = true;
    auto more = rd.has_next_element(first);
    if (!more) return detail::err(more.error());
    if (!*more) return detail::err(invalid_length(0, Expect::value));
    if (auto s = C0::read(rd, a); !s) return s;
    more = rd.has_next_element(first);
    if (!more) return detail::err(more.error());
    if (!*more) return detail::err(invalid_length(1, Expect::value));
    return C1::read(rd, b);
  }
};

// Two unsigned 64-bit integers written as a two-element array.
template <class T, class Expect> using PairCodec = Tuple2Codec<T, UIntCodec<U64Name>, UIntCodec<U64Name>, Expect>;

// A JSON object of text keys to values; a repeated key keeps its later value.
template <class C> struct MapCodec {
  using value_type = std::map<std::string, typename C::value_type>;
  static Status read(TextReader& rd, value_type& out) {
    const auto c = rd.peek_ws();
    if (!c) return detail::eof_value(rd);
    if (*c != '{') return detail::err(rd.peek_invalid_type("a map"));
    return detail::read_enclosed(rd, true, [&] { return members(rd, out); });
  }
  static Status read(ContentRef v, value_type& out) {
    if (v.kind() != ContentNode::Kind::Object) return detail::err(invalid_type(v.unexpected(), "a map"));
    out.clear();
    for (std::size_t i = 0; i < v.size(); ++i) {
      typename C::value_type value{};
      if (auto s = C::read(v.value(i), value); !s) return s;
      out.insert_or_assign(std::string(v.key(i)), std::move(value));
    }
    return {};
  }
  static void write(Writer& w, const value_type& v) {
    w.begin_object();
    for (const auto& [k, e] : v) {
      w.element();
      w.string(k);
      w.out() += w.compact() ? ":" : ": ";
      C::write(w, e);
    }
    w.end_object();
  }

 private:
  static Status members(TextReader& rd, value_type& out) {
    out.clear();
    bool first = true;
    for (;;) {
      auto key = rd.next_key(first);
      if (!key) return detail::err(key.error());
      if (!*key) return {};
      std::string k(**key);
      if (auto s = rd.parse_object_colon(); !s) return s;
      typename C::value_type value{};
      if (auto s = C::read(rd, value); !s) return s;
      out.insert_or_assign(std::move(k), std::move(value));
    }
  }
};

// ---------------------------------------------------------------------------------------------
// Closed vocabularies: enumerations without payload, written as their names.

template <class E> struct VocabDef;  // static constexpr std::array<std::string_view, N> names;

template <class E>
concept Vocabulary = requires { VocabDef<E>::names; };

template <Vocabulary E> constexpr std::string_view name_of(E value) {
  return VocabDef<E>::names[static_cast<std::size_t>(value)];
}

template <Vocabulary E> constexpr std::optional<E> vocab_from_name(std::string_view name) {
  const auto& names = VocabDef<E>::names;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<E>(i);
  }
  return std::nullopt;
}

// One of a fixed list of names, as the vocabularies and the tags of tagged records are read: the
// plain string, or an object whose one member is the name with a null value (from a buffered tree
// also an empty object). Gives the name's position.
struct NameChoice {
  const std::string_view* names;
  std::size_t count;

  Status lookup(std::string_view name, std::size_t& index) const {
    for (std::size_t i = 0; i < count; ++i) {
      if (names[i] == name) {
        index = i;
        return {};
      }
    }
    return detail::err(unknown_variant(name, names, count));
  }

  Status read(TextReader& rd, std::size_t& index) const {
    const auto c = rd.peek_ws();
    if (!c) return detail::eof_value(rd);
    if (*c == '"') {
      rd.eat();
      auto s = rd.parse_str();
      if (!s) return detail::err(s.error());
      if (auto st = lookup(*s, index); !st) return detail::err(rd.fix(st.error()));
      return {};
    }
    if (*c != '{') return detail::err(rd.peek_error(Syntax::ExpectedSomeValue));
    if (auto s = rd.enter(); !s) return s;
    rd.eat();
    const auto k = rd.peek_ws();
    if (!k) return detail::eof_value(rd);
    if (*k != '"') return detail::err(rd.peek_error(*k == '}' ? Syntax::ExpectedSomeValue : Syntax::KeyMustBeAString));
    rd.eat();
    auto name = rd.parse_str();
    if (!name) return detail::err(name.error());
    if (auto st = lookup(*name, index); !st) return detail::err(rd.fix(st.error()));
    if (auto s = rd.parse_object_colon(); !s) return s;
    const auto u = rd.peek_ws();
    if (!u) return detail::eof_value(rd);
    if (*u != 'n') return detail::err(rd.peek_invalid_type("unit"));
    rd.eat();
    if (auto s = rd.parse_ident("ull"); !s) return s;
    rd.leave();
    const auto close = rd.peek_ws();
    if (!close) return detail::err(rd.error(Syntax::EofWhileParsingObject));
    if (*close != '}') return detail::err(rd.error(Syntax::ExpectedSomeValue));
    rd.eat();
    return {};
  }

  Status read(ContentRef v, std::size_t& index) const {
    if (v.kind() == ContentNode::Kind::String) return lookup(v.text(), index);
    if (v.kind() == ContentNode::Kind::Object) {
      if (v.size() != 1) return detail::err(invalid_value(Unexpected::map(), "map with a single key"));
      if (auto s = lookup(v.key(0), index); !s) return s;
      const ContentRef unit = v.value(0);
      const bool empty_map = unit.kind() == ContentNode::Kind::Object && unit.size() == 0;
      if (!unit.is_null() && !empty_map) return detail::err(invalid_type(unit.unexpected(), "unit"));
      return {};
    }
    return detail::err(invalid_type(v.unexpected(), "string or map"));
  }
};

template <Vocabulary E> struct VocabCodec {
  using value_type = E;
  static constexpr NameChoice choice{VocabDef<E>::names.data(), VocabDef<E>::names.size()};
  template <class Source> static Status read(Source&& src, E& out) {
    std::size_t index = 0;
    if (auto s = choice.read(src, index); !s) return s;
    out = static_cast<E>(index);
    return {};
  }
  static void write(Writer& w, E v) { w.string(name_of(v)); }
};

// ---------------------------------------------------------------------------------------------
// Records.

enum FieldFlags : unsigned {
  kDefaulted = 1u,    // may be missing from an object and left off the end of the array form
  kOmitDefault = 2u,  // left out when written while none, empty or false
};

namespace detail {
template <class C, class T> T member_type_of(T C::*);
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

template <class T> bool is_default_value(const T& v) {
  if constexpr (IsOptional<T>::value) {
    return !v.has_value();
  } else if constexpr (std::is_same_v<T, bool>) {
    return !v;
  } else if constexpr (requires { v.empty(); }) {
    return v.empty();
  } else {
    return false;
  }
}
}  // namespace detail

template <auto Member, class Codec> struct Field {
  using member_type = decltype(detail::member_type_of(Member));
  using codec = Codec;
  static constexpr auto member = Member;
  std::string_view key;
  unsigned flags = 0;

  constexpr bool defaulted() const { return (flags & kDefaulted) != 0; }
  // Missing from an object: an error unless the field is optional or defaulted.
  constexpr bool required_in_object() const { return !defaulted() && !detail::IsOptional<member_type>::value; }
};

template <auto Member, class Codec = codec_of<decltype(detail::member_type_of(Member))>>
constexpr Field<Member, Codec> field(std::string_view key, unsigned flags = 0) {
  return {key, flags};
}

// Specialize with `expecting` (such as "struct Message") and `fields`, a tuple of `field<...>(...)`
// in declaration order.
template <class R> struct RecordDef;

template <class R>
concept Record = requires { RecordDef<R>::fields; };

template <class R> struct RecordCodec {
  using value_type = R;
  using Def = RecordDef<R>;
  static constexpr std::size_t N = std::tuple_size_v<std::remove_cvref_t<decltype(Def::fields)>>;
  static_assert(N <= 32, "field bitmask");

  static std::string length_expectation() {
    return fmt::format("{} with {} element{}", Def::expecting, N, N == 1 ? "" : "s");
  }

  static Status read(TextReader& rd, R& out) {
    const auto c = rd.peek_ws();
    if (!c) return detail::eof_value(rd);
    if (*c != '{' && *c != '[') return detail::err(rd.peek_invalid_type(Def::expecting));
    const bool object = *c == '{';
    return detail::read_enclosed(rd, object, [&] { return object ? read_members(rd, out) : read_elements(rd, out); });
  }

  static Status read(ContentRef v, R& out) {
    if (v.kind() == ContentNode::Kind::Object) {
      std::uint32_t seen = 0;
      for (std::size_t i = 0; i < v.size(); ++i) {
        const int idx = find(v.key(i));
        if (idx < 0) continue;
        if (seen & (1u << idx)) return detail::err(duplicate_field(v.key(i)));
        seen |= 1u << idx;
        if (auto s = read_field(static_cast<std::size_t>(idx), v.value(i), out); !s) return s;
      }
      return check_missing(seen);
    }
    if (v.kind() == ContentNode::Kind::Array) {
      for (std::size_t i = 0; i < N; ++i) {
        if (i >= v.size()) {
          if (defaulted(i)) continue;
          return detail::err(invalid_length(i, length_expectation()));
        }
        if (auto s = read_field(i, v.element(i), out); !s) return s;
      }
      if (v.size() > N) return detail::err(invalid_length(v.size(), expected_in_seq(N)));
      return {};
    }
    return detail::err(invalid_type(v.unexpected(), Def::expecting));
  }

  static void write(Writer& w, const R& r) {
    w.begin_object();
    write_members(w, r);
    w.end_object();
  }
  // The members alone, into an object the caller opened (a tagged record writes its tag first).
  static void write_members(Writer& w, const R& r) { write_fields(w, r, std::make_index_sequence<N>{}); }

  // Reads the members of an object whose '{' was eaten, up to (not including) its '}'.
  static Status read_members(TextReader& rd, R& out) {
    bool first = true;
    std::uint32_t seen = 0;
    for (;;) {
      auto next = rd.next_key(first);
      if (!next) return detail::err(next.error());
      if (!*next) break;
      const std::string_view key = **next;
      const int idx = find(key);
      if (idx >= 0 && (seen & (1u << idx))) return detail::err(duplicate_field(key));
      if (auto s = rd.parse_object_colon(); !s) return s;
      if (idx < 0) {
        if (auto s = rd.ignore_value(); !s) return s;
        continue;
      }
      seen |= 1u << idx;
      if (auto s = read_field(static_cast<std::size_t>(idx), rd, out); !s) return s;
    }
    return check_missing(seen);
  }

  // Reads the elements of an array form whose '[' was eaten, up to (not including) its ']'.
  static Status read_elements(TextReader& rd, R& out) {
    bool first = true;
    for (std::size_t i = 0; i < N; ++i) {
      auto more = rd.has_next_element(first);
      if (!more) return detail::err(more.error());
      if (!*more) {
        if (defaulted(i)) continue;
        return detail::err(invalid_length(i, length_expectation()));
      }
      if (auto s = read_field(i, rd, out); !s) return s;
    }
    return {};
  }

 private:
  template <std::size_t I> static constexpr const auto& field_at() { return std::get<I>(Def::fields); }

  static int find(std::string_view key) { return find_in(key, std::make_index_sequence<N>{}); }
  template <std::size_t... I> static int find_in(std::string_view key, std::index_sequence<I...>) {
    int found = -1;
    ((field_at<I>().key == key ? (found = static_cast<int>(I), true) : false) || ...);
    return found;
  }

  static bool defaulted(std::size_t i) { return defaulted_in(i, std::make_index_sequence<N>{}); }
  template <std::size_t... I> static bool defaulted_in(std::size_t i, std::index_sequence<I...>) {
    bool d = false;
    ((i == I ? (d = field_at<I>().defaulted(), true) : false) || ...);
    return d;
  }

  static Status check_missing(std::uint32_t seen) { return check_missing_in(seen, std::make_index_sequence<N>{}); }
  template <std::size_t... I> static Status check_missing_in(std::uint32_t seen, std::index_sequence<I...>) {
    Status st;
    ((field_at<I>().required_in_object() && !(seen & (1u << I)) ? (st = detail::err(missing_field(field_at<I>().key)), true)
                                                                 : false) ||
     ...);
    return st;
  }

  template <class Source> static Status read_field(std::size_t i, Source&& src, R& out) {
    return read_field_in(i, src, out, std::make_index_sequence<N>{});
  }
  template <class Source, std::size_t... I>
  static Status read_field_in(std::size_t i, Source& src, R& out, std::index_sequence<I...>) {
    Status st;
    ((i == I ? (st = read_one<I>(src, out), true) : false) || ...);
    return st;
  }
  template <std::size_t I, class Source> static Status read_one(Source& src, R& out) {
    using F = std::remove_cvref_t<decltype(field_at<I>())>;
    return F::codec::read(src, out.*(F::member));
  }

  template <std::size_t... I> static void write_fields(Writer& w, const R& r, std::index_sequence<I...>) {
    (write_one<I>(w, r), ...);
  }
  template <std::size_t I> static void write_one(Writer& w, const R& r) {
    using F = std::remove_cvref_t<decltype(field_at<I>())>;
    const auto& f = field_at<I>();
    const auto& value = r.*(F::member);
    if ((f.flags & kOmitDefault) && detail::is_default_value(value)) return;
    w.key(f.key);
    F::codec::write(w, value);
  }
};

// ---------------------------------------------------------------------------------------------
// Default codecs by value type.

template <> struct DefaultCodec<bool> { using type = BoolCodec; };
template <> struct DefaultCodec<std::string> { using type = StringCodec; };
template <> struct DefaultCodec<std::uint64_t> { using type = UIntCodec<U64Name>; };
template <> struct DefaultCodec<std::int64_t> { using type = IntCodec<I64Name>; };
template <> struct DefaultCodec<Finite32> { using type = F32Codec; };
template <class T> struct DefaultCodec<std::optional<T>> { using type = OptionCodec<codec_of<T>>; };
template <class T> struct DefaultCodec<std::vector<T>> { using type = SeqCodec<codec_of<T>>; };
template <class T> struct DefaultCodec<std::map<std::string, T>> { using type = MapCodec<codec_of<T>>; };
template <Vocabulary E> struct DefaultCodec<E> { using type = VocabCodec<E>; };
template <Record R> struct DefaultCodec<R> { using type = RecordCodec<R>; };

// ---------------------------------------------------------------------------------------------
// Whole documents.

// Reads one document of text: the value, then nothing but whitespace.
template <class C> Result<typename C::value_type> read_document(std::string_view text) {
  TextReader rd(text);
  typename C::value_type value{};
  if (auto s = C::read(rd, value); !s) return std::unexpected(s.error());
  if (auto s = rd.end(); !s) return std::unexpected(s.error());
  return value;
}

template <class T> Result<T> from_json(std::string_view text) { return read_document<codec_of<T>>(text); }

// Reads a value from a buffered tree (no positions in its errors).
template <class T> Result<T> from_content(ContentRef v) {
  T value{};
  if (auto s = codec_of<T>::read(v, value); !s) return std::unexpected(s.error());
  return value;
}

template <class T> void append_json(std::string& out, const T& value, int indent = 0) {
  Writer w(out, indent);
  codec_of<T>::write(w, value);
}

template <class T> std::string to_json(const T& value, int indent = 0) {
  std::string out;
  append_json(out, value, indent);
  return out;
}

}  // namespace orvale::ingest::json
