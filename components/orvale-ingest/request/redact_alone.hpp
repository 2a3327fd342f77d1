#pragma once
// The redaction of a text that carries no links of its own.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "orvale-ingest/request/media_tag_line.hpp"

namespace orvale::ingest {

// Link previews the redaction writes into a link's placeholder: the link text as it stands in a
// message to its preview title.
using LinkPreviewTitles = std::map<std::string, std::string, std::less<>>;

// The request's redaction of one text with its redaction flag and link previews.
using RedactTextWithPreviews =
    std::function<RedactedText(std::string_view text, std::uint8_t flag, const LinkPreviewTitles& previews)>;

// `redact_text` with the flag and no link previews, its result returned as it stands.
RedactedText redact_alone(std::string_view text, std::uint8_t flag, const RedactTextWithPreviews& redact_text);

}  // namespace orvale::ingest
