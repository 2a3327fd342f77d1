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
  return "url";
}

std::string redaction_placeholder(const RedactionHit& hit) {
  if (hit.kind != RedactionKind::url) return "[" + std::string(redaction_kind_name(hit.kind)) + "]";
  std::string text = "[url: " + describe_url(hit.original);
  if (hit.note) {
    text.push_back(' ');
    text += *hit.note;
  }
  text.push_back(']');
  return text;
}

}  // namespace orvale::ingest
