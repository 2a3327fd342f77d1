/*
 * Splits an mbox buffer into messages at lines that begin "From " and parses each one with
 * parse_email_bytes. Messages that fail to parse are skipped. Messages are views into `bytes` and
 * are copied only when a ">From " line needs unquoting.
 */
#include "orvale-ingest/sources/email/mbox.hpp"

#include <cstring>
#include <optional>
#include <string>

namespace orvale::ingest {
namespace {

constexpr std::string_view kFromLine = "From ";

std::size_t find_bytes(std::string_view text, std::string_view needle, std::size_t from) {
  if (from >= text.size()) return std::string_view::npos;
  // memmem compares raw bytes, so NUL bytes in the file do not end the search.
  const void* hit = memmem(text.data() + from, text.size() - from, needle.data(), needle.size());
  return hit == nullptr ? std::string_view::npos : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
}

// The start of the next line at or after `from` that begins "From ".
std::size_t next_from_line(std::string_view bytes, std::size_t from) {
  if (from == 0 && bytes.starts_with(kFromLine)) return 0;
  // Searching from one byte before `from` lets a "From " that begins exactly at `from` match
  // through the "\n" before it. The +1 then skips that "\n".
  const std::size_t hit = find_bytes(bytes, "\nFrom ", from == 0 ? 0 : from - 1);
  return hit == std::string_view::npos ? hit : hit + 1;
}

// The place of the first line of one or more ">" before "From ", if any.
std::optional<std::size_t> first_quoted_from(std::string_view message) {
  for (std::size_t hit = find_bytes(message, ">From ", 0); hit != std::string_view::npos;
       hit = find_bytes(message, ">From ", hit + 1)) {
    std::size_t start = hit;
    while (start > 0 && message[start - 1] == '>') --start;
    if (start == 0 || message[start - 1] == '\n') return start;
  }
  return std::nullopt;
}

// The message with one ">" taken from each line of ">"s before "From ".
std::string unquote_from_lines(std::string_view message, std::size_t first) {
  // Everything before the first quoted line is copied unchanged.
  std::string out(message.substr(0, first));
  out.reserve(message.size());
  std::size_t line_start = first;
  while (line_start < message.size()) {
    std::size_t next = message.find('\n', line_start);
    next = next == std::string_view::npos ? message.size() : next + 1;
    const std::string_view line = message.substr(line_start, next - line_start);
    const std::size_t quotes = line.find_first_not_of('>');
    // `quotes != 0` requires at least one ">". The line then loses only its first byte, so ">>From
    // x" becomes ">From x".
    const bool quoted_from = quotes != 0 && quotes != std::string_view::npos && line.substr(quotes).starts_with(kFromLine);
    out.append(quoted_from ? line.substr(1) : line);
    line_start = next;
  }
  return out;
}

}  // namespace

std::expected<std::vector<ParsedEmail>, IngestError> read_mbox(std::string_view bytes) {
  std::vector<ParsedEmail> emails;
  std::size_t from_line = next_from_line(bytes, 0);
  while (from_line != std::string_view::npos) {
    const std::size_t line_end = bytes.find('\n', from_line);
    // A final "From " line with no line end ends reading, and nothing after it is kept.
    if (line_end == std::string_view::npos) break;
    const std::size_t start = line_end + 1;
    const std::size_t next = next_from_line(bytes, start);
    // The message runs up to the start of the next "From " line, so it keeps its own last line
    // break.
    const std::string_view message = bytes.substr(start, (next == std::string_view::npos ? bytes.size() : next) - start);
    from_line = next;
    // Two consecutive "From " lines give an empty message, which is skipped.
    if (message.empty()) continue;
    std::expected<ParsedEmail, IngestError> email;
    if (const auto quoted = first_quoted_from(message)) {
      email = parse_email_bytes(unquote_from_lines(message, *quoted));
    } else {
      email = parse_email_bytes(message);
    }
    if (email) emails.push_back(std::move(*email));
  }
  if (emails.empty()) return std::unexpected(rejected_email());
  return emails;
}

}  // namespace orvale::ingest
