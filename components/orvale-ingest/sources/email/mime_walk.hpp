#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/sources/email/mime_headers.hpp"

namespace orvale::ingest {

// What a walk of a MIME tree keeps: the first text/plain text, the first text/html text and the
// number of parts taken as attachments (counted, never decoded).
struct MimeWalkState {
  std::optional<std::string> plain;
  std::optional<std::string> html;
  std::uint64_t attachments = 0;
};

// Multipart entities are split down to depth 7; deeper ones count as attachments, so a nested
// body costs at most eight passes over its bytes.
inline constexpr std::size_t kMaxMultipartDepth = 7;

// Walks one entity (its headers and body) depth-first, in part order.
void walk_mime_part(const std::vector<MailHeader>& headers, std::string_view body, std::size_t depth,
                    MimeWalkState& state);

}  // namespace orvale::ingest
