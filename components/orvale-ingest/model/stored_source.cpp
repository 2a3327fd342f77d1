/*
 * Serializes a stored source to compact JSON and hashes that text into its key, so sources with
 * equal serialized text share a key. It also reads and writes the two variants under the `kind`
 * tag.
 */
#include "orvale-ingest/model/stored_source.hpp"

#include "orvale-ingest/crypto/sha256.hpp"

namespace orvale::ingest {

std::string serialize_stored_source(const StoredSource& source) { return json::to_json(source); }

// The key depends on the exact bytes, so any change in member order or in which defaults are
// omitted changes every key.
std::string stored_source_key(const StoredSource& source) { return sha256_hex(serialize_stored_source(source)); }

json::Result<StoredSource> parse_stored_source_json(std::string_view bytes) {
  return json::from_json<StoredSource>(bytes);
}

}  // namespace orvale::ingest

namespace orvale::ingest::json {

// Reads into a local value and assigns it only on success, so `out` is left as it was when a
// member fails. Index 0 is the Messages variant; any other index is the import.
Status InternalDef<StoredSource>::read_variant(std::size_t variant, ContentRef members, StoredSource& out) {
  if (variant == 0) {
    StoredImessage v;
    if (auto s = RecordCodec<StoredImessage>::read(members, v); !s) return s;
    out = std::move(v);
  } else {
    StoredImport v;
    if (auto s = RecordCodec<StoredImport>::read(members, v); !s) return s;
    out = std::move(v);
  }
  return {};
}

void InternalDef<StoredSource>::write_members(Writer& w, const StoredSource& s) {
  if (const auto* imessage = std::get_if<StoredImessage>(&s)) {
    RecordCodec<StoredImessage>::write_members(w, *imessage);
  } else {
    RecordCodec<StoredImport>::write_members(w, std::get<StoredImport>(s));
  }
}

}  // namespace orvale::ingest::json
