#pragma once
// Codecs of the boxed holders: the same JSON, and the same errors, as std::optional and
// std::vector of the value.
#include <utility>
#include <vector>

#include "orvale-ingest/base/boxed.hpp"
#include "orvale-ingest/json/container_codecs.hpp"

namespace orvale::ingest::json {

template <class C> using BoxedCodec = OptionCodec<C, Boxed<typename C::value_type>>;

template <class C> struct BoxedListCodec {
  using value_type = BoxedList<typename C::value_type>;
  template <class Source> static Status read(Source& source, value_type& out) {
    std::vector<typename C::value_type> items;
    if (auto s = SeqCodec<C>::read(source, items); !s) return s;
    out = std::move(items);
    return {};
  }
  static void write(Writer& w, const value_type& v) { SeqCodec<C>::write(w, v); }
};

template <class T> struct DefaultCodec<Boxed<T>> { using type = BoxedCodec<codec_of<T>>; };
template <class T> struct DefaultCodec<BoxedList<T>> { using type = BoxedListCodec<codec_of<T>>; };

}  // namespace orvale::ingest::json
