/*
 * Reads and writes the `Selection` variant through the internally tagged codec. On read, the tag's
 * position picks which record type fills `out`. On write, the held alternative's record codec
 * writes its members.
 */
#include "orvale-ingest/request/request_input.hpp"

namespace orvale::ingest::json {

namespace {
template <class V> Status read_as(ContentRef members, Selection& out) {
  V v;
  if (auto s = RecordCodec<V>::read(members, v); !s) return s;
  out = std::move(v);
  return {};
}
}  // namespace

Status InternalDef<Selection>::read_variant(std::size_t variant, ContentRef members, Selection& out) {
  switch (variant) {
    case 0: return read_as<SelectImessage>(members, out);
    case 1: return read_as<SelectWhatsapp>(members, out);
    // Every index other than 0 and 1 reads as `SelectImport`.
    default: return read_as<SelectImport>(members, out);
  }
}

void InternalDef<Selection>::write_members(Writer& w, const Selection& s) {
  std::visit([&](const auto& v) { RecordCodec<std::remove_cvref_t<decltype(v)>>::write_members(w, v); }, s);
}

}  // namespace orvale::ingest::json
