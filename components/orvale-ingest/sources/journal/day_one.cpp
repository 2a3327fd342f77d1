/*
 * Reads a parsed Day One export through the RecordDef field tables, with a cheap shape check for
 * spotting candidates.
 */
#include "orvale-ingest/sources/journal/day_one.hpp"

#include "orvale-ingest/json/value_reader.hpp"

namespace orvale::ingest::day_one {

json::Result<Export> read_export(const json::JsonValue& root) { return json::from_value<Export>(root); }

// Only the presence and array type of "entries" are checked, so read_export can still fail on a
// document this accepts.
bool looks_like_export(const json::JsonValue& root) noexcept {
  const json::JsonValue* entries = root.find("entries");
  return entries && entries->as_array();
}

}  // namespace orvale::ingest::day_one
