/*
 * Reduces an e-mail body to the sender's own words by splitting it into lines and cutting it four
 * times in a fixed order. The first cut is at the first line that starts quoted history, then
 * drop_quoted_lines runs, then a cut at the "-- " signature line, then a cut at the first
 * legal-trailer line. The remaining lines are rejoined with LF, normalised and trimmed. Each cut
 * keeps only the lines before its first match, so the history cut decides how much the later
 * passes ever see.
 */
#include "orvale-ingest/sources/email/quoted_reply.hpp"

#include <array>
#include <vector>

#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/normalize.hpp"
#include "orvale-ingest/text/quoted_lines.hpp"
#include "orvale-ingest/text/unicode.hpp"

namespace orvale::ingest {
namespace {

// CR, LF and CRLF each end one line, and the vector starts with one empty line, so an empty body
// gives {""} and "a\r\nb\n" gives {"a", "b", ""}.
std::vector<std::string> split_lines(std::string_view body) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (c == '\r' || c == '\n') {
      // Consumes the LF of a CRLF pair so the pair ends one line rather than leaving an empty line
      // behind.
      if (c == '\r' && i + 1 < body.size() && body[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back().push_back(c);
    }
  }
  return lines;
}

bool starts_history(const std::vector<std::string>& lines, std::size_t i) {
  const std::string_view t = unicode::trim(lines[i]);
  // No marker fits in fewer than three characters, so short lines are rejected before any other
  // check.
  if (t.size() < 3) return false;
  if (t.starts_with("On ")) {
    if (t.ends_with("wrote:")) return true;
    // An attribution that the sender's program broke over two lines.
    if (i + 1 < lines.size()) {
      const std::string_view next = unicode::trim(lines[i + 1]);
      // The following line must not start with '>', so a quoted "wrote:" line does not complete an
      // attribution.
      if (next.ends_with("wrote:") && !next.starts_with('>')) return true;
    }
  }
  if (t.starts_with("-----Original Message-----")) return true;
  // The spaced lower-case marker is exactly 28 characters long, so the length test spares lowering
  // every other line.
  if (t.size() == 28 && lower_ascii(t) == "----- original message -----") return true;
  if (t.starts_with("From:")) {
    // Looks at up to four lines after the "From:" line (i+1 through i+4) for a "Sent:" line,
    // ignoring only its leading whitespace.
    for (std::size_t j = i + 1; j < lines.size() && j <= i + 4; ++j) {
      if (unicode::trim_start(lines[j]).starts_with("Sent:")) return true;
    }
  }
  return false;
}

// Phrases are lower case and match as prefixes of the trimmed, lower-cased line.
constexpr std::array<std::string_view, 10> kTrailerPhrases{
    "this email and any attachments",    "this e-mail and any attachments", "this email and any files",
    "this e-mail and any files",         "confidentiality notice",          "disclaimer:",
    "this message is intended only for", "this message and any attachments", "the information contained in this",
    "the information in this email",
};

bool starts_trailer(std::string_view line) {
  const std::string lowered = unicode::to_lower(unicode::trim(line));
  for (const std::string_view phrase : kTrailerPhrases) {
    if (lowered.starts_with(phrase)) return true;
  }
  return false;
}

}  // namespace

std::string strip_quoted_reply(std::string_view body) {
  std::vector<std::string> lines = split_lines(body);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (starts_history(lines, i)) {
      lines.resize(i);
      break;
    }
  }
  drop_quoted_lines(lines);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Only an exact "-- " with its trailing space matches; "--" or an indented "-- " does not end
    // the text.
    if (lines[i] == "-- ") {
      lines.resize(i);
      break;
    }
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (starts_trailer(lines[i])) {
      lines.resize(i);
      break;
    }
  }
  // Rejoining with LF alone turns every CR and CRLF of the input into LF.
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined.push_back('\n');
    joined += lines[i];
  }
  return std::string(unicode::trim(normalize_text(joined)));
}

}  // namespace orvale::ingest
