/*
 * Turns a JSON participants array into cleaned names, taking each element as a string or as an
 * object's string "name". Anything else is skipped, and a participants value that is not an array
 * gives no names.
 */
#include "orvale-ingest/sources/chat_download/thread_names.hpp"

#include <string_view>

#include "orvale-ingest/text/latin1_repair.hpp"
#include "orvale-ingest/text/normalize.hpp"
#include "orvale-ingest/text/unicode.hpp"

namespace orvale::ingest {

std::vector<std::string> thread_participant_names(const json::JsonValue& participants) {
  std::vector<std::string> names;
  const auto* elements = participants.as_array();
  if (!elements) return names;
  for (const auto& e : *elements) {
    auto text = e.as_string();
    if (!text) {
      const json::JsonValue* name = e.find("name");
      text = name ? name->as_string() : nullptr;
    }
    if (!text) continue;
    const std::string_view original = *text;
    // The repaired text is used only when latin1_repair returns one; otherwise the original text
    // is normalised.
    const std::optional<std::string> repaired = latin1_repair(original);
    const std::string normalized = normalize_text(repaired ? std::string_view(*repaired) : original);
    // Trimming after normalising turns "  Ann\r\nLee  " into "Ann\nLee", and a name that trims to
    // nothing is dropped.
    const std::string_view trimmed = unicode::trim(normalized);
    if (!trimmed.empty()) names.emplace_back(trimmed);
  }
  return names;
}

}  // namespace orvale::ingest
