/*
 * Checks the two name-list filters, which edit the given vector in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvale-ingest/text/name_lists.hpp"

namespace orvale::ingest {
namespace {

using Names = std::vector<std::string>;

TEST(ListFilters, OtherDistinctNames) {
  // "Me" is removed and the second "Ann" goes, but "bob" stays because duplicates are found
  // case-sensitively.
  Names names{"Ann", "Bob", "Ann", "Me", "bob"};
  other_distinct_names(names, "Me");
  EXPECT_EQ(names, (Names{"Ann", "Bob", "bob"}));
}

TEST(ListFilters, NamesInEveryList) {
  Names candidates{"Ann", "Bob"};
  names_in_every_list(candidates, {{"Ann", "Bob"}, {"Bob", "Cy"}});
  EXPECT_EQ(candidates, (Names{"Bob"}));

  candidates = {"Ann", "Bob"};
  // With no lists every candidate stays, while one empty list below removes them all.
  names_in_every_list(candidates, {});
  EXPECT_EQ(candidates, (Names{"Ann", "Bob"}));

  candidates = {"Ann", "Bob"};
  names_in_every_list(candidates, {{"Ann", "Bob"}, {}});
  EXPECT_TRUE(candidates.empty());
}

}  // namespace
}  // namespace orvale::ingest
