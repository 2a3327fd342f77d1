#pragma once
// The codec protocol shared by every codec: a struct with `value_type`, `read(TextReader&,
// value_type&)`, `read(ContentRef, value_type&)` and `write(Writer&, const value_type&)`; the map
// from value types to their codecs; the reading steps codecs share; whole documents.
#include <string>
#include <string_view>
#include <utility>

#include "orvale-ingest/json/content.hpp"
#include "orvale-ingest/json/error.hpp"
#include "orvale-ingest/json/text_reader.hpp"
#include "orvale-ingest/json/writer.hpp"

namespace orvale::ingest::json {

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
