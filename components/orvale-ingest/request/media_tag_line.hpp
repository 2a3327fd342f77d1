#pragma once
// The one line of media tags that a message of the analysis request carries.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/model/message.hpp"
#include "orvale-ingest/redact/redact.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {

// The request's list of redactions, each with the time of the message it was found in.
struct RedactionLogEntry {
  RedactionHit hit;
  UtcSecond at = 0;
  bool operator==(const RedactionLogEntry&) const = default;
};
using RedactionLog = std::vector<RedactionLogEntry>;

inline constexpr std::size_t kMaxMediaLineChars = 240;

// The tags of one message's media, in the tagger's order, as one line: each tag rendered
// (`render_tag(tag, true)`), redacted (`redact_text` for `region` with the request's link notes,
// its hits logged at `at`) and put on
// one line; a tag longer than `max_tag_chars` characters after that is rendered again without its
// quote and used as it stands; tags are joined by spaces while the line stays within 240
// characters, and the first tag that does not fit ends it. Nothing when no tag fits.
template <class Tag, class RenderTag>
std::optional<std::string> media_tag_line(std::span<const Tag> tags, RenderTag&& render_tag, std::string_view region,
                                          const UrlNotes& notes, std::size_t max_tag_chars, UtcSecond at,
                                          RedactionLog& log) {
  std::string line;
  std::size_t line_chars = 0;
  for (const Tag& tag : tags) {
    RedactedText redacted = redact_text(render_tag(tag, true), region, notes);
    for (RedactionHit& hit : redacted.hits) log.push_back({std::move(hit), at});
    std::string piece = std::move(redacted.text);
    for (char& c : piece) {
      if (c == '\n') c = ' ';
    }
    std::size_t piece_chars = utf8::count_code_points(piece);
    if (piece_chars > max_tag_chars) {
      // Already logged matches stay logged: they were found in what the tagger read.
      piece = render_tag(tag, false);
      piece_chars = utf8::count_code_points(piece);
    }
    const std::size_t gap = line.empty() ? 0 : 1;
    if (line_chars + gap + piece_chars > kMaxMediaLineChars) break;
    if (gap != 0) line.push_back(' ');
    line += piece;
    line_chars += gap + piece_chars;
  }
  if (line.empty()) return std::nullopt;
  return line;
}

}  // namespace orvale::ingest
