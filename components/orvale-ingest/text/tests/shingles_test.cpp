/*
 * Checks that count_shared_shingles matches whole word sequences whatever their order in either
 * set, gives the same count both ways, and finds none against an empty set.
 */
#include <gtest/gtest.h>



#include "orvale-ingest/text/shingles.hpp"

namespace orvale::ingest {
namespace {

TEST(CountSharedShingles, SetsCompareWholeSequences) {
  const ShingleSet a{{"a", "b", "c"}, {"b", "c", "d"}, {"c", "d", "e"}};
  const ShingleSet b{{"c", "d", "e"}, {"a", "b", "c"}, {"b", "c", "d"}};
  EXPECT_EQ(count_shared_shingles(a, b), 3u);
  // Only {"b","c","d"} is in both a and c; {"b","c"} is a shorter prefix and does not match.
  const ShingleSet c{{"a", "b", "x"}, {"b", "c", "d"}, {"b", "c"}, {"z"}};
  EXPECT_EQ(count_shared_shingles(a, c), 1u);
  EXPECT_EQ(count_shared_shingles(c, a), 1u);
  EXPECT_EQ(count_shared_shingles(a, {}), 0u);
  // Joined words are no equal sequence.
  EXPECT_EQ(count_shared_shingles({{"ab", "c"}}, {{"a", "bc"}}), 0u);
}

}  // namespace
}  // namespace orvale::ingest
