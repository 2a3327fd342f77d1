#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvale::ingest {

// One header line: `name` trimmed and lowered in ASCII, `value` unfolded and trimmed. A header
// block keeps every header in file order, repeats included.
struct MailHeader {
  std::string name;
  std::string value;
  bool operator==(const MailHeader&) const = default;
};

// A message or body part cut at its first empty line ("\n\n", or "\r\n\r\n"): the header block
// keeps the first line end, the body starts after the empty line. Without one, everything is header.
struct MessageParts {
  std::string_view header_block;
  std::string_view body;
};
MessageParts split_header_and_body(std::string_view bytes);

// The headers of a block read as lossy UTF-8: lines that begin with a space or tab continue the
// header before; a line without ":", starting with ":" or with a space before its ":" is skipped.
std::vector<MailHeader> parse_header_block(std::string_view bytes);

// The value of the first header with exactly this name.
std::optional<std::string_view> first_header(const std::vector<MailHeader>& headers, std::string_view name);

}  // namespace orvale::ingest
