#pragma once
// Redaction: every free text that leaves the machine, or is quoted back to the user, loses its
// personal data here first.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/redact/placeholder.hpp"

namespace orvale::ingest {

// Notes for links, keyed by the link exactly as a `url` hit's original holds it (the request
// builder passes the links' preview titles; other callers pass none).
using UrlNotes = std::map<std::string, std::string, std::less<>>;

// A text after redaction and what was taken out, in text order.
struct RedactedText {
  std::string text;
  std::vector<RedactionHit> hits;
  bool operator==(const RedactedText&) const = default;
};

// The text with web links that carry a token, e-mail addresses, API keys, bank and card numbers,
// government and medical identifiers, cued secrets, phone numbers (read for `region`, the user's
// two-letter phone region) and postal addresses replaced by placeholders; valid dates are kept.
// The 20 rules run in a fixed order, each over the stretches no earlier rule took. Never fails.
RedactedText redact_text(std::string_view text, std::string_view region, const UrlNotes& notes = {});

}  // namespace orvale::ingest
