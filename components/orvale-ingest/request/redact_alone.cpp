/*
 * Runs `redact_text` for the given region with an empty set of link notes.
 */
#include "orvale-ingest/request/redact_alone.hpp"

namespace orvale::ingest {

RedactedText redact_alone(std::string_view text, std::string_view region) {
  const UrlNotes no_notes;
  return redact_text(text, region, no_notes);
}

}  // namespace orvale::ingest
