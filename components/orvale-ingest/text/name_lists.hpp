#pragma once
#include <string>
#include <string_view>
#include <vector>

// Selections from lists of names; each keeps its input's order and changes the list in place.
namespace orvale::ingest {

// Drops every name equal to `excluded` and every repeat of a name kept before (exact bytes).
void other_distinct_names(std::vector<std::string>& names, std::string_view excluded);

// Keeps the candidates that occur in every one of `lists` (all of them when there is no list, none
// when one list is empty).
void names_in_every_list(std::vector<std::string>& candidates, const std::vector<std::vector<std::string>>& lists);

}  // namespace orvale::ingest
