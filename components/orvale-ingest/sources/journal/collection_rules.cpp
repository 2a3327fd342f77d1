/*
 * Builds the text lists that the journal and notes readers join: list-item texts from a JSON
 * array, texts trimmed with blanks dropped, and the values of category fields.
 */
#include "orvale-ingest/sources/journal/collection_rules.hpp"

#include "orvale-ingest/sources/journal/json_text.hpp"
#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/pieces.hpp"

namespace orvale::ingest {

std::vector<std::string> list_item_texts(const json::JsonValue::Array& elements) {
  std::vector<std::string> texts;
  for (const auto& e : elements) {
    // Elements that json_field_as_text yields nothing for are skipped; order is kept.
    if (auto t = json_field_as_text(e, "text")) texts.push_back(std::move(*t));
  }
  return texts;
}

std::vector<std::string> trimmed_non_blank(const std::vector<std::string>& texts) {
  // Works on a copy so the caller's list is left unchanged.
  std::vector<std::string> out = texts;
  trimmed_non_empty(out);
  return out;
}

std::vector<std::string> category_values(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::vector<std::string> values;
  for (const auto& [name, value] : fields) {
    // Only the name is folded; the value is kept as it is, and repeated category fields each add a
    // value.
    if (fold_ascii_alnum(name) == "category") values.push_back(value);
  }
  return values;
}

}  // namespace orvale::ingest
