#pragma once
// A JSON object read into a hash map: for tables that are only ever looked up by key, where the
// ordered map's order would be paid for and never used.
#include <string>
#include <unordered_map>

#include "orvale-ingest/json/codec.hpp"

namespace orvale::ingest::json {

template <class C> using HashMapCodec = MapCodec<C, std::unordered_map>;

template <class T> struct DefaultCodec<std::unordered_map<std::string, T>> { using type = HashMapCodec<codec_of<T>>; };

}  // namespace orvale::ingest::json
