#include <gtest/gtest.h>

#include <string>

#include "orvale-ingest/text/pattern.hpp"

namespace orvale::ingest {
namespace {

TEST(Pattern, UnicodeClassesAndTrueEnd) {
  static const Pattern spaces(R"(^a\s+b$)", "test pattern compiles");
  EXPECT_TRUE(*spaces.matches("a\u3000b"));
  EXPECT_FALSE(*spaces.matches("a b\n"));  // "$" does not match before a final line feed
  static const Pattern word(R"(\w+)", "test pattern compiles");
  const auto found = word.find("  \u00E9t\u00E9!");
  ASSERT_TRUE(found.has_value());
  ASSERT_TRUE(found->has_value());
  EXPECT_EQ((*found)->begin(), 2u);
  EXPECT_EQ((*found)->end(), 7u);
}

TEST(Pattern, GroupsAndRestart) {
  static const Pattern pair(R"((\d+)-(x)?(\d+))", "test pattern compiles");
  const std::string subject = "a 12-34 b 5-x6";
  auto first = pair.find(subject);
  ASSERT_TRUE(first && *first);
  EXPECT_EQ((*first)->group(subject, 1), "12");
  EXPECT_EQ((*first)->group(subject, 2), std::nullopt);
  EXPECT_EQ((*first)->group(subject, 3), "34");
  auto second = pair.find(subject, (*first)->end());
  ASSERT_TRUE(second && *second);
  EXPECT_EQ((*second)->group(subject, 2), "x");
  auto none = pair.find(subject, (*second)->end());
  ASSERT_TRUE(none.has_value());
  EXPECT_FALSE(none->has_value());
  EXPECT_FALSE(*pair.find(subject, subject.size() + 5));
}

TEST(Pattern, EngineErrorsAreNoNoMatch) {
  // A pattern that sets its own tiny match limit fails on a subject that needs backtracking.
  static const Pattern limited(R"((*LIMIT_MATCH=10)^(a+)+$)", "test pattern compiles");
  const auto result = limited.matches(std::string(50, 'a') + "b");
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().code, -47);  // PCRE2_ERROR_MATCHLIMIT
  EXPECT_NE(result.error().message.find("limit"), std::string::npos);
}

TEST(PatternDeathTest, ABrokenPatternStopsTheProgram) {
  EXPECT_DEATH(Pattern("(unclosed", "the broken pattern compiles"), "the broken pattern compiles");
}

}  // namespace
}  // namespace orvale::ingest
