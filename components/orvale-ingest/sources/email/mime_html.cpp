/*
 * Turns an HTML body into text in one pass. Text between tags is copied, line tags become "\n",
 * and head, style and script elements are skipped up to their closing tag. Entities are decoded
 * afterwards. `lowered` keeps the input's byte positions so that the search for a closing tag can
 * ignore case.
 */
#include "orvale-ingest/sources/email/mime_html.hpp"

#include <array>

#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/unicode.hpp"

namespace orvale::ingest {
namespace {

constexpr std::array<std::string_view, 9> kLineTags{"p", "br", "li", "tr", "h1", "h2", "h3", "div", "blockquote"};
constexpr std::array<std::string_view, 3> kHiddenElements{"head", "style", "script"};

// Leading slashes go, and the name ends at white space or "/". So "/div" gives "div" and "br/"
// gives "br".
std::string_view tag_name(std::string_view tag) {
  while (tag.starts_with('/')) tag.remove_prefix(1);
  return tag.substr(0, tag.find_first_of(" \t\r\n\f/"));
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  if (text.find(from) == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  // Searching resumes after each hit, so text that was just replaced is never scanned again.
  for (std::size_t hit = text.find(from); hit != std::string::npos; hit = text.find(from, pos)) {
    out.append(text, pos, hit - pos);
    out += to;
    pos = hit + from.size();
  }
  out.append(text, pos);
  text = std::move(out);
}

}  // namespace

std::string mime_html_to_text(std::string_view html) {
  const std::string lowered = lower_ascii(html);  // same byte positions, for the case-blind searches
  std::string out;
  out.reserve(html.size());
  std::size_t pos = 0;
  while (pos < html.size()) {
    const std::size_t open = html.find('<', pos);
    if (open == std::string_view::npos) {
      out.append(html.substr(pos));
      break;
    }
    out.append(html.substr(pos, open - pos));
    const std::size_t close = html.find('>', open + 1);
    if (close == std::string_view::npos) break;
    // The tag is trimmed and lowered, so "< BR >" counts as a line tag.
    const std::string tag = lower_ascii(unicode::trim(html.substr(open + 1, close - open - 1)));
    const std::string_view name = tag_name(tag);
    pos = close + 1;
    bool line = false;
    // This check comes before the closing-tag check, so "</p>" also gives a line feed.
    for (const std::string_view t : kLineTags) line = line || name == t;
    if (line) {
      out.push_back('\n');
      continue;
    }
    if (tag.starts_with('/')) continue;
    for (const std::string_view hidden : kHiddenElements) {
      if (name != hidden) continue;
      // The closing tag is then read like any other tag, so "</header" also ends a head element.
      const std::size_t end = lowered.find("</" + std::string(hidden), pos);
      pos = end == std::string::npos ? html.size() : end;
      break;
    }
  }
  replace_all(out, "&nbsp;", " ");
  replace_all(out, "&lt;", "<");
  replace_all(out, "&gt;", ">");
  replace_all(out, "&quot;", "\"");
  replace_all(out, "&#39;", "'");
  // "&amp;" goes last, so "&amp;lt;" becomes "&lt;" rather than "<".
  replace_all(out, "&amp;", "&");
  return out;
}

}  // namespace orvale::ingest
