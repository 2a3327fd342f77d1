#pragma once
// The redaction of a text that carries no links of its own.
#include <string_view>

#include "orvale-ingest/redact/redact.hpp"

namespace orvale::ingest {

// `redact_text` for the user's phone region with no link notes, its result returned as it stands.
RedactedText redact_alone(std::string_view text, std::string_view region);

}  // namespace orvale::ingest
