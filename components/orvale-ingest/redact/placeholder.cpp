/*
 * Turns a redaction hit into the bracketed text that replaces it: the kind's name for most kinds,
 * and for a link a description from describe_url followed by any note.
 */
#include "orvale-ingest/redact/placeholder.hpp"

#include "orvale-ingest/redact/url.hpp"

namespace orvale::ingest {

std::string_view redaction_kind_name(RedactionKind kind) noexcept {
  switch (kind) {
    case RedactionKind::url: return "url";
    case RedactionKind::email: return "email";
    case RedactionKind::bank: return "bank";
    case RedactionKind::gov_id: return "gov_id";
    case RedactionKind::card: return "card";
    case RedactionKind::phone: return "phone";
    case RedactionKind::address: return "address";
    case RedactionKind::secret: return "secret";
    case RedactionKind::medical: return "medical";
  }
  // Reached only when kind holds a value the enum does not name; it then falls back to the first
  // kind's name.
  return "url";
}

std::string redaction_placeholder(const RedactionHit& hit) {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on operator+ over these strings.
  std::string text(1, '[');
  // Only links carry a description and note, so every other kind returns its bare name here.
  if (hit.kind != RedactionKind::url) {
    text += redaction_kind_name(hit.kind);
    text.push_back(']');
    return text;
  }
  text += "url: ";
  text += describe_url(hit.original);
  if (hit.note) {
    text.push_back(' ');
    text += *hit.note;
  }
  text.push_back(']');
  return text;
}

}  // namespace orvale::ingest
