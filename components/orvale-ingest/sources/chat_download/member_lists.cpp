/*
 * Builds the participant lists that the readers need: strings from a JSON array, a list filtered
 * against a set, and the ids inside an X conversation id.
 */
#include "orvale-ingest/sources/chat_download/member_lists.hpp"

namespace orvale::ingest {

std::vector<std::string> string_elements(const json::JsonValue& array) {
  std::vector<std::string> out;
  // A value that is not an array gives an empty list instead of failing.
  if (const auto* elements = array.as_array()) {
    for (const auto& e : *elements) {
      if (const auto* s = e.as_string()) out.emplace_back(*s);
    }
  }
  return out;
}

std::vector<std::string> remove_texts_in_set(std::vector<std::string> texts,
                                             const std::unordered_set<std::string>& set) {
  // An empty set leaves the texts untouched without scanning them.
  if (!set.empty()) std::erase_if(texts, [&set](const std::string& text) { return set.contains(text); });
  return texts;
}

std::vector<std::string> conversation_id_participants(std::string_view conversation_id) {
  std::vector<std::string> out;
  for (;;) {
    // Each "-" ends a piece; "" gives no participants and "7" gives just "7".
    const std::size_t dash = conversation_id.find('-');
    const std::string_view piece = conversation_id.substr(0, dash);
    if (!piece.empty()) out.emplace_back(piece);
    if (dash == std::string_view::npos) break;
    conversation_id.remove_prefix(dash + 1);
  }
  return out;
}

}  // namespace orvale::ingest
