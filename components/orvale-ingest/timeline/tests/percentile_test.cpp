/*
 * Tests percentile_nearest_rank on small signed lists and median_of_each on lists of unsigned
 * values, including that the caller's list is not reordered.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "orvale-ingest/timeline/percentile.hpp"

namespace orvale::ingest {
namespace {

std::vector<std::int64_t> one_to(std::int64_t n) {
  std::vector<std::int64_t> v(static_cast<std::size_t>(n));
  std::iota(v.begin(), v.end(), 1);
  return v;
}

TEST(PercentileNearestRank, Examples) {
  struct Case {
    std::vector<std::int64_t> values;
    std::int64_t p;
    std::int64_t expected;
  };
  // Nearest rank is ceil(p / 100 × n), at least 1. For example, eleven values at 90 give rank
  // ceil(9.9) = 10, which is value 10; two values at 50 give rank 1.
  const Case cases[] = {
      {{7}, 50, 7},        {{7}, 90, 7},          {{7}, 1, 7},         {{7}, 100, 7},
      {{1, 2}, 50, 1},     {{1, 2}, 90, 2},       {one_to(10), 50, 5}, {one_to(10), 90, 9},
      {one_to(11), 50, 6}, {one_to(11), 90, 10},  {{30, 600, 40}, 50, 40}, {{30, 600, 40}, 90, 600},
      {{5, -3, 0, -3}, 50, -3},  // signed order, the lower middle value
      {{9, 1}, 0, 1},            // the rank is at least 1
  };
  for (const Case& c : cases) {
    const std::vector<std::int64_t> before = c.values;
    EXPECT_EQ(percentile_nearest_rank(c.values, c.p), c.expected) << c.p;
    EXPECT_EQ(c.values, before);  // the caller's list keeps its order
  }
}

TEST(MedianOfEach, EmptyListsGiveNothingInTheirPlace) {
  const std::vector<std::vector<std::uint64_t>> lists = {{3, 1, 2}, {}, {10, 20}, {}, {5}};
  // {3, 1, 2} gives 2 and {10, 20} gives the lower 10; each empty list yields nullopt at its own
  // index.
  EXPECT_EQ(median_of_each(lists), (std::vector<std::optional<std::uint64_t>>{2, std::nullopt, 10, std::nullopt, 5}));
  EXPECT_TRUE(median_of_each({}).empty());
}

TEST(MedianOfEach, UnsignedValuesAboveTheSignedRangeKeepTheirOrder) {
  // 2^63 lies above the largest int64, so these values only order correctly when compared as
  // unsigned.
  const std::uint64_t big = 1ull << 63;
  const std::vector<std::vector<std::uint64_t>> lists = {{big + 1, 1, big}};
  EXPECT_EQ(median_of_each(lists).front(), big);
}

}  // namespace
}  // namespace orvale::ingest
