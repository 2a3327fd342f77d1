#include "orvale-ingest/sources/journal/collection_rules.hpp"

#include "orvale-ingest/sources/journal/json_text.hpp"
#include "orvale-ingest/text/white_space.hpp"

namespace orvale::ingest {

std::vector<std::string> list_item_texts(const json::JsonValue::Array& elements) {
  std::vector<std::string> texts;
  for (const auto& e : elements) {
    if (auto t = json_field_as_text(e, "text")) texts.push_back(std::move(*t));
  }
  return texts;
}

std::vector<std::string> trimmed_non_blank(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  for (const auto& t : texts) {
    const std::string_view trimmed = trim_white_space(t);
    if (!trimmed.empty()) out.emplace_back(trimmed);
  }
  return out;
}

}  // namespace orvale::ingest
