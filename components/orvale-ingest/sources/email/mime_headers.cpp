/*
 * Cuts a message or part at its first empty line, reads the header block into lowered names and
 * unfolded values, and looks up the first header with a given name. Callers pass lowercase names,
 * because matching is exact against the lowered names.
 */
#include "orvale-ingest/sources/email/mime_headers.hpp"

#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/unicode.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {

MessageParts split_header_and_body(std::string_view bytes) {
  // Every CR and LF position is tried. With mixed endings such as "a\r\n\nb", the match comes at
  // the "\n\n", so the header block keeps "a\r\n".
  for (std::size_t i = bytes.find_first_of("\r\n"); i != std::string_view::npos; i = bytes.find_first_of("\r\n", i + 1)) {
    if (bytes.substr(i, 2) == "\n\n") return {bytes.substr(0, i + 1), bytes.substr(i + 2)};
    if (bytes.substr(i, 4) == "\r\n\r\n") return {bytes.substr(0, i + 2), bytes.substr(i + 4)};
  }
  return {bytes, {}};
}

std::vector<MailHeader> parse_header_block(std::string_view bytes) {
  // The headers copy their names and values out of this local UTF-8 text, since the views into it
  // end with the function.
  const std::string text = utf8::to_valid_lossy(bytes);
  const std::string_view all(text);
  std::vector<MailHeader> headers;
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\n', start);
    if (end == std::string_view::npos) end = all.size();
    std::string_view line = all.substr(start, end - start);
    start = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    if (line.front() == ' ' || line.front() == '\t') {
      // A continuation line before any header has nothing to join and is dropped.
      if (headers.empty()) continue;
      std::string& value = headers.back().value;
      value.push_back(' ');
      value += unicode::trim(line);
      continue;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) continue;
    const std::string_view name = line.substr(0, colon);
    // A space inside the raw name, as in "Subject :", rejects the line. The name is trimmed only
    // after this check.
    if (name.find(' ') != std::string_view::npos) continue;
    headers.push_back({lower_ascii(unicode::trim(name)), std::string(unicode::trim(line.substr(colon + 1)))});
  }
  // A value that was empty before its continuation, or a blank continuation, would keep a space
  // at its edge.
  for (MailHeader& header : headers) {
    const std::string_view trimmed = unicode::trim(header.value);
    if (trimmed.size() != header.value.size()) header.value = std::string(trimmed);
  }
  return headers;
}

std::optional<std::string_view> first_header(const std::vector<MailHeader>& headers, std::string_view name) {
  for (const MailHeader& header : headers) {
    if (header.name == name) return header.value;
  }
  return std::nullopt;
}

}  // namespace orvale::ingest
