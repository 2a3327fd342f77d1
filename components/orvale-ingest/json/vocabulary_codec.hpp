#pragma once
// Closed vocabularies: enumerations without payload, written as their names.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "orvale-ingest/json/codec_protocol.hpp"

namespace orvale::ingest::json {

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
// also an empty object, unless `null_unit_only`: arguments take the null form alone). Gives the
// name's position.
struct NameChoice {
  const std::string_view* names;
  std::size_t count;
  bool null_unit_only = false;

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
      const bool empty_map = !null_unit_only && unit.kind() == ContentNode::Kind::Object && unit.size() == 0;
      if (!unit.is_null() && !empty_map) return detail::err(invalid_type(unit.unexpected(), "unit"));
      return {};
    }
    return detail::err(invalid_type(v.unexpected(), "string or map"));
  }
};

// `NullUnitOnly`: a vocabulary of command arguments, whose object form takes only a null member value.
template <Vocabulary E, bool NullUnitOnly = false> struct VocabCodec {
  using value_type = E;
  static constexpr NameChoice choice{VocabDef<E>::names.data(), VocabDef<E>::names.size(), NullUnitOnly};
  template <class Source> static Status read(Source&& src, E& out) {
    std::size_t index = 0;
    if (auto s = choice.read(src, index); !s) return s;
    out = static_cast<E>(index);
    return {};
  }
  static void write(Writer& w, E v) { w.string(name_of(v)); }
};
template <Vocabulary E> using ArgVocabCodec = VocabCodec<E, true>;

template <Vocabulary E> struct DefaultCodec<E> { using type = VocabCodec<E>; };

}  // namespace orvale::ingest::json
