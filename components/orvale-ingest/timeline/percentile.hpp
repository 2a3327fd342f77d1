#pragma once
// The one percentile of the timeline's statistics: nearest rank.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "orvale-ingest/base/stop_program.hpp"

namespace orvale::ingest {

namespace detail {
template <class T> T nearest_rank(std::span<const T> values, std::int64_t p) {
  if (values.empty()) stop_program("a percentile is taken of a non-empty list");
  const auto n = static_cast<std::int64_t>(values.size());
  const std::int64_t k = std::clamp<std::int64_t>((n * p + 99) / 100, 1, n);
  // Only the k-th smallest is needed, not the whole order; short lists (the thread splitter's 15
  // gaps) are copied to the stack.
  const auto kth = [&](auto first, auto last) {
    std::copy(values.begin(), values.end(), first);
    std::nth_element(first, first + (k - 1), last);
    return first[k - 1];
  };
  if (values.size() <= 32) {
    std::array<T, 32> copy;
    return kth(copy.begin(), copy.begin() + n);
  }
  std::vector<T> copy(values.size());
  return kth(copy.begin(), copy.end());
}
}  // namespace detail

// The value at rank ceil(n * p / 100) (at least 1) of the values in ascending order; with an even
// count the median is the lower middle value. `values` must not be empty.
inline std::int64_t percentile_nearest_rank(std::span<const std::int64_t> values, std::int64_t p) {
  return detail::nearest_rank(values, p);
}

inline std::optional<std::int64_t> median_or_none(std::span<const std::int64_t> values) {
  if (values.empty()) return std::nullopt;
  return percentile_nearest_rank(values, 50);
}

// The median of each list, none for an empty one, in list order.
std::vector<std::optional<std::uint64_t>> median_of_each(std::span<const std::vector<std::uint64_t>> lists);

}  // namespace orvale::ingest
