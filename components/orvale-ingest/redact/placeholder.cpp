#include "orvale-ingest/redact/placeholder.hpp"

namespace orvale::ingest {

std::string redaction_placeholder(RedactionKind kind, std::string_view matched, std::optional<std::string_view> url_label,
                                  const DescribeRedactedUrl& describe_redacted_url) {
  switch (kind) {
    case RedactionKind::url: {
      std::string text = "[url: " + describe_redacted_url(matched);
      if (url_label) {
        text.push_back(' ');
        text += *url_label;
      }
      text.push_back(']');
      return text;
    }
    case RedactionKind::email: return "[email]";
    case RedactionKind::bank: return "[bank]";
    case RedactionKind::gov_id: return "[gov_id]";
    case RedactionKind::card: return "[card]";
    case RedactionKind::phone: return "[phone]";
    case RedactionKind::address: return "[address]";
    case RedactionKind::secret: return "[secret]";
    case RedactionKind::medical: return "[medical]";
  }
  return {};
}

}  // namespace orvale::ingest
