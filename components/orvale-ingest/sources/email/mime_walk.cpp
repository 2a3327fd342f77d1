/*
 * Walks a MIME tree recursively with one shared MimeWalkState. walk_mime_part reads the content
 * type and disposition. A multipart body is cut at its boundary lines, and each part is re-parsed
 * by walk_part and walked at depth + 1. Leaf text parts are decoded, first the transfer encoding
 * and then the charset, into the first free plain or HTML slot. Other leaf parts are counted as
 * attachments.
 */
#include "orvale-ingest/sources/email/mime_walk.hpp"

#include <map>

#include "orvale-ingest/sources/email/charset.hpp"
#include "orvale-ingest/sources/email/encoded_words.hpp"
#include "orvale-ingest/sources/email/mime_params.hpp"
#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/base64.hpp"
#include "orvale-ingest/text/unicode.hpp"

namespace orvale::ingest {
namespace {

struct ContentType {
  std::string media_type;
  std::map<std::string, std::string> params;
};

ContentType content_type(const std::vector<MailHeader>& headers) {
  // A missing Content-Type defaults to "text/plain".
  const std::string_view value = first_header(headers, "content-type").value_or("text/plain");
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t semi = value.find(';'); semi != std::string_view::npos; semi = value.find(';', start)) {
    pieces.push_back(value.substr(start, semi - start));
    start = semi + 1;
  }
  pieces.push_back(value.substr(start));
  ContentType type{lower_ascii(unicode::trim(pieces.front())), {}};
  pieces.erase(pieces.begin());
  type.params = mime_params(pieces);
  return type;
}

// A part without header fields begins with its empty line right after the boundary line; the search
// for an empty line inside the part would miss it and take the text for headers.
void walk_part(std::string_view part, std::size_t depth, MimeWalkState& state) {
  MessageParts parts;
  // A part that begins with a line break has no headers, so it defaults to text/plain.
  if (part.starts_with('\n')) {
    parts = {{}, part.substr(1)};
  } else if (part.starts_with("\r\n")) {
    parts = {{}, part.substr(2)};
  } else {
    parts = split_header_and_body(part);
  }
  walk_mime_part(parse_header_block(parts.header_block), parts.body, depth, state);
}

// The parts between the boundary lines; each keeps the line break before the next boundary.
void walk_multipart(std::string_view body, std::string_view boundary, std::size_t depth, MimeWalkState& state) {
  const std::string delimiter = "--" + std::string(boundary);
  std::optional<std::size_t> part_start;
  std::size_t line_start = 0;
  while (line_start < body.size()) {
    std::size_t line_end = body.find('\n', line_start);
    const std::size_t next = line_end == std::string_view::npos ? body.size() : line_end + 1;
    if (line_end == std::string_view::npos) line_end = body.size();
    std::string_view line = body.substr(line_start, line_end - line_start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Any line that begins with the delimiter counts, even with more text after it.
    if (line.starts_with(delimiter)) {
      // Each part runs up to the start of the boundary line. Text before the first boundary is
      // never walked, because `part_start` is still unset there.
      if (part_start) walk_part(body.substr(*part_start, line_start - *part_start), depth + 1, state);
      // After the closing delimiter, anything left in the body is ignored.
      if (line.substr(delimiter.size()).starts_with("--")) return;
      part_start = next;
    }
    line_start = next;
  }
  // Without a closing delimiter, the last part runs to the end of the body.
  if (part_start && *part_start <= body.size()) walk_part(body.substr(*part_start), depth + 1, state);
}

std::string decode_transfer(const std::vector<MailHeader>& headers, std::string_view body) {
  const std::string encoding = lower_ascii(unicode::trim(first_header(headers, "content-transfer-encoding").value_or("")));
  if (encoding == "base64") {
    // White space is stripped before decoding. When both padded and unpadded base64 fail, the text
    // is empty but still fills its slot.
    const std::string compact = strip_ascii_white_space(body);
    if (auto bytes = decode_base64_padded(compact)) return std::move(*bytes);
    if (auto bytes = decode_base64_unpadded(compact)) return std::move(*bytes);
    return {};
  }
  if (encoding == "quoted-printable") return decode_quoted_printable(body, false);
  // Other encodings, unknown ones included, pass the bytes through unchanged.
  return std::string(body);
}

}  // namespace

void walk_mime_part(const std::vector<MailHeader>& headers, std::string_view body, std::size_t depth,
                    MimeWalkState& state) {
  const ContentType type = content_type(headers);
  const std::string disposition = lower_ascii(first_header(headers, "content-disposition").value_or(""));
  // A multipart nested deeper than kMaxMultipartDepth falls through, and since it is not text/ it
  // is counted as one attachment. A multipart with no boundary parameter yields nothing.
  if (type.media_type.starts_with("multipart/") && depth <= kMaxMultipartDepth) {
    if (const auto boundary = type.params.find("boundary"); boundary != type.params.end()) {
      walk_multipart(body, boundary->second, depth, state);
    }
    return;
  }
  if (disposition.starts_with("attachment") || (!type.media_type.empty() && !type.media_type.starts_with("text/"))) {
    ++state.attachments;
    return;
  }
  std::optional<std::string>* slot = nullptr;
  // Other text types, such as text/calendar, get no slot and are neither kept nor counted.
  if (type.media_type == "text/plain" || type.media_type.empty()) {
    slot = &state.plain;
  } else if (type.media_type == "text/html") {
    slot = &state.html;
  }
  if (slot == nullptr || slot->has_value()) return;  // a later text of a filled slot would be dropped
  // With no charset parameter, nullopt is passed on to decode_with_charset.
  const auto charset = type.params.find("charset");
  *slot = decode_with_charset(decode_transfer(headers, body),
                              charset == type.params.end() ? std::nullopt : std::optional<std::string_view>(charset->second));
}

}  // namespace orvale::ingest
