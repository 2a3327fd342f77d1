#include "orvale-ingest/request/redact_alone.hpp"

namespace orvale::ingest {

RedactedText redact_alone(std::string_view text, std::uint8_t flag, const RedactTextWithPreviews& redact_text) {
  const LinkPreviewTitles no_previews;
  return redact_text(text, flag, no_previews);
}

}  // namespace orvale::ingest
