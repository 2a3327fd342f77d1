#include "orvale-ingest/text/clean_text.hpp"

#include <algorithm>
#include <optional>

#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/html.hpp"
#include "orvale-ingest/text/latin1_repair.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {
namespace {

// Latin-1 characters are the two-byte sequences led by C2 or C3; any other lead byte means a
// character above U+00FF (or no valid text at all) and rules the repair out.
std::optional<std::string> latin1_repair(std::string_view text) {
  bool has_latin1 = false;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) continue;
    if (b == 0xC2 || b == 0xC3) {
      has_latin1 = true;
    } else if (b >= 0xC0) {
      return std::nullopt;
    }
  }
  if (!has_latin1 || !utf8::is_valid(text)) return std::nullopt;
  std::string bytes = chars_to_low_bytes(text);
  if (!utf8::is_valid(bytes)) return std::nullopt;
  return bytes;
}

bool contains_ascii_case_insensitive(std::string_view text, std::string_view lower_needle) {
  const auto equal = [](char a, char b) { return ascii_lower(a) == b; };
  return std::search(text.begin(), text.end(), lower_needle.begin(), lower_needle.end(), equal) != text.end();
}

}  // namespace

std::string clean_text_value(std::string_view original) {
  const std::optional<std::string> repaired = latin1_repair(original);
  const std::string_view text = repaired ? std::string_view(*repaired) : original;
  if (contains_ascii_case_insensitive(text, "<br") || contains_ascii_case_insensitive(text, "</p>") ||
      contains_ascii_case_insensitive(text, "</div>")) {
    return html_to_plain_text(text);
  }
  for (const std::string_view marker : {"&amp;", "&lt;", "&#", "&quot;"}) {
    if (text.find(marker) != std::string_view::npos) return decode_html_entities(text);
  }
  return std::string(text);
}

}  // namespace orvale::ingest
