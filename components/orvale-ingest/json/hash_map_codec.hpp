#pragma once
// A JSON object read into a hash map: for tables that are only ever looked up by key, where the
// ordered map's order would be paid for and never used.
#include <string>
#include <unordered_map>

#include "orvale-ingest/json/codec.hpp"

namespace orvale::ingest::json {

// Text keys to values; a repeated key keeps its later value. Written in the map's own order.
template <class C> struct HashMapCodec {
  using value_type = std::unordered_map<std::string, typename C::value_type>;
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

template <class T> struct DefaultCodec<std::unordered_map<std::string, T>> { using type = HashMapCodec<codec_of<T>>; };

}  // namespace orvale::ingest::json
