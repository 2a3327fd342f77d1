#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orvale-ingest/portrait/person_counts.hpp"

namespace orvale::ingest {
namespace {

struct Someone {
  std::optional<std::string> name;
  std::uint64_t messages = 99;  // a person's own figures are not copied
};

// A per-person record as the statistics would keep one; no default member initialisers, so only
// value-initialisation makes its counts zero.
struct TestCounts {
  std::optional<std::string> name;
  std::uint64_t messages;
  std::uint32_t words;
  double share;
  std::optional<double> median_reply_seconds;
  bool operator==(const TestCounts&) const = default;
};

TEST(ZeroedCountsPerPerson, NamesCopiedEverythingElseZeroOrAbsent) {
  const std::vector<Someone> people{{"Ann", 5}, {std::nullopt, 7}, {"", 1}};
  const auto counts = zeroed_counts_per_person<TestCounts>(people);
  const std::vector<TestCounts> expected{{"Ann", 0, 0, 0.0, std::nullopt},
                                         {std::nullopt, 0, 0, 0.0, std::nullopt},
                                         {"", 0, 0, 0.0, std::nullopt}};
  EXPECT_EQ(counts, expected);
  EXPECT_TRUE(zeroed_counts_per_person<TestCounts>(std::vector<Someone>{}).empty());
}

}  // namespace
}  // namespace orvale::ingest
