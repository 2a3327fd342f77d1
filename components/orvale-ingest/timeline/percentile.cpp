/*
 * Takes the nearest-rank median of each list on its own, none for an empty list, so
 * detail::nearest_rank never receives an empty one.
 */
#include "orvale-ingest/timeline/percentile.hpp"

namespace orvale::ingest {

std::vector<std::optional<std::uint64_t>> median_of_each(std::span<const std::vector<std::uint64_t>> lists) {
  std::vector<std::optional<std::uint64_t>> medians;
  medians.reserve(lists.size());
  for (const auto& list : lists) {
    if (list.empty()) {
      medians.emplace_back();
    } else {
      medians.push_back(detail::nearest_rank<std::uint64_t>(list, 50));
    }
  }
  return medians;
}

}  // namespace orvale::ingest
