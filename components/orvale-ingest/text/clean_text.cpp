/*
 * Applies the repair steps in a fixed order, each on the output of latin1_repair when it gave one
 * and on the original otherwise; at most one of the two HTML steps runs.
 */
#include "orvale-ingest/text/clean_text.hpp"

#include <algorithm>
#include <optional>

#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/html.hpp"
#include "orvale-ingest/text/latin1_repair.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {
namespace {

bool contains_ascii_case_insensitive(std::string_view text, std::string_view lower_needle) {
  // The needle must already be lower case, since only the text bytes are lowered.
  const auto equal = [](char a, char b) { return ascii_lower(a) == b; };
  return std::search(text.begin(), text.end(), lower_needle.begin(), lower_needle.end(), equal) != text.end();
}

}  // namespace

std::string clean_text_value(std::string_view original) {
  const std::optional<std::string> repaired = latin1_repair(original);
  const std::string_view text = repaired ? std::string_view(*repaired) : original;
  // Tag markers are checked first, so text holding both "<br" and "&amp;" goes to
  // html_to_plain_text and never to decode_html_entities.
  if (contains_ascii_case_insensitive(text, "<br") || contains_ascii_case_insensitive(text, "</p>") ||
      contains_ascii_case_insensitive(text, "</div>")) {
    return html_to_plain_text(text);
  }
  // Unlike the tags, these markers match case-sensitively: a text whose only entity is "&AMP;"
  // comes back unchanged.
  for (const std::string_view marker : {"&amp;", "&lt;", "&#", "&quot;"}) {
    if (text.find(marker) != std::string_view::npos) return decode_html_entities(text);
  }
  return std::string(text);
}

}  // namespace orvale::ingest
