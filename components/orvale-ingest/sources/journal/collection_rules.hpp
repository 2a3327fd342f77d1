#pragma once
// How the journal and notes readers gather lists of texts before they join them.
#include <string>
#include <utility>
#include <vector>

#include "orvale-ingest/json/value.hpp"

namespace orvale::ingest {

// The texts of a Google Keep note's list items: each element's "text" member, a string unchanged or
// a number as text; other elements give nothing.
std::vector<std::string> list_item_texts(const json::JsonValue::Array& elements);

// Each text trimmed of white space; those left empty are dropped.
std::vector<std::string> trimmed_non_blank(const std::vector<std::string>& texts);

// The values of the fields whose name folds to "category" (Category, CATEGORY, category:,
// Cate gory), unchanged and in field order.
std::vector<std::string> category_values(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace orvale::ingest
