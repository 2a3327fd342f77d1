/*
 * Filters name vectors in place through std::erase_if, so the names that stay keep their order.
 * One drops an excluded name and every repeat; the other keeps only names found in every list.
 */
#include "orvale-ingest/text/name_lists.hpp"

#include <algorithm>
#include <unordered_set>

namespace orvale::ingest {

void other_distinct_names(std::vector<std::string>& names, std::string_view excluded) {
  std::unordered_set<std::string> kept;
  // The insert fails for a name seen before, so its first copy stays; the excluded name is never
  // inserted, because || stops at the first test.
  std::erase_if(names, [&](const std::string& name) { return name == excluded || !kept.insert(name).second; });
}

void names_in_every_list(std::vector<std::string>& candidates, const std::vector<std::vector<std::string>>& lists) {
  std::erase_if(candidates, [&](const std::string& name) {
    return std::any_of(lists.begin(), lists.end(), [&](const std::vector<std::string>& list) {
      return std::find(list.begin(), list.end(), name) == list.end();
    });
  });
}

}  // namespace orvale::ingest
