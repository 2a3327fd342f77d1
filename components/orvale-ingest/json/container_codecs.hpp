/*
 * Builds the container codecs out of element codecs: each wraps an element codec `C` (or two, for
 * pairs) and calls its text, tree and write entries once per element. Text reads check the opening
 * bracket themselves and hand the body to detail::read_enclosed, which charges the nesting budget
 * and consumes the closing bracket. Tree reads check the node kind and walk the children by index.
 * The DefaultCodec specializations at the end let codec_of pick these for std::optional,
 * std::vector and std::map of string keys, so nested types compose.
 */
#pragma once
// Codecs of the containers: optional values, sequences, two-element arrays and maps of text keys.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "orvale-ingest/json/codec_protocol.hpp"
#include "orvale-ingest/json/primitive_codecs.hpp"

namespace orvale::ingest::json {

// null or missing gives none. `Holder` is std::optional or a type with its interface.
template <class C, class Holder = std::optional<typename C::value_type>> struct OptionCodec {
  using value_type = Holder;
  // Only a leading 'n' is taken as null; any other start, end of input included, goes to the inner
  // codec, so a bad or absent value fails with the inner codec's own message.
  static Status read(TextReader& rd, value_type& out) {
    const auto c = rd.peek_ws();
    if (c == 'n') {
      rd.eat();
      if (auto s = rd.parse_ident("ull"); !s) return s;
      out.reset();
      return {};
    }
    // The value is emplaced before the inner read, so after a failed read `out` holds a
    // default-constructed value rather than none.
    out.emplace();
    return C::read(rd, *out);
  }
  // Only a Null node gives none; every other kind, whatever it is, is handed to the inner codec to
  // accept or refuse.
  static Status read(ContentRef v, value_type& out) {
    if (v.is_null()) {
      out.reset();
      return {};
    }
    out.emplace();
    return C::read(v, *out);
  }
  // None is written as null, which the readers above turn back into none.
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
  // The vector is sized to the array's length first and each element is read in place, so when an
  // element fails, `out` keeps the full length with the later elements left default-valued.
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
  // Loops until has_next_element reports no further element. Each element is appended
  // default-valued and then read in place. Clearing first means a reused vector holds only this
  // array's elements.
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
  // Lengths are checked one element at a time. For [] the error is length 0 with `Expect`. For [x]
  // the first element is read, and can fail, before the length 1 error. Only a third element
  // switches the message: [1,2,3] gives "invalid length 3, expected 2 elements in sequence".
  static Status read(ContentRef v, T& out) {
    if (v.kind() != ContentNode::Kind::Array) return detail::err(invalid_type(v.unexpected(), Expect::value));
    // Binds the two members by reference, so `T` must allow a structured binding into exactly two
    // names.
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
  // Reads at most two elements. An array that ends early gives invalid length 0 or 1 naming
  // `Expect`. Anything after the second element is left to the closing-bracket check in
  // read_enclosed.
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

// A JSON object of text keys to values; a repeated key keeps its later value. Written in the map's
// own order.
template <class C, template <class...> class Map = std::map> struct MapCodec {
  using value_type = Map<std::string, typename C::value_type>;
  static Status read(TextReader& rd, value_type& out) {
    const auto c = rd.peek_ws();
    if (!c) return detail::eof_value(rd);
    if (*c != '{') return detail::err(rd.peek_invalid_type("a map"));
    return detail::read_enclosed(rd, true, [&] { return members(rd, out); });
  }
  // Members are taken in document order and insert_or_assign overwrites, so the tree's kept repeat
  // in {"a":1,"a":2} ends as a → 2. Each value is read into a fresh default before insertion, so a
  // failing value leaves the earlier keys in `out`.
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
  // Keys go through w.string and are escaped like any other string. The key separator is ":" in
  // compact output and ": " otherwise. An unordered map therefore writes its members in its own
  // unspecified iteration order.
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
  // next_key gives an empty optional at the closing brace. The key is copied into an owned string
  // before the colon and the value are read.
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

// Only std::map keyed by std::string gets a default here; unordered maps get theirs from
// HashMapCodec.
template <class T> struct DefaultCodec<std::optional<T>> { using type = OptionCodec<codec_of<T>>; };
template <class T> struct DefaultCodec<std::vector<T>> { using type = SeqCodec<codec_of<T>>; };
template <class T> struct DefaultCodec<std::map<std::string, T>> { using type = MapCodec<codec_of<T>>; };

}  // namespace orvale::ingest::json
