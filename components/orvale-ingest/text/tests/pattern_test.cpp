#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(PatternMatcher, ReusedAcrossSubjects) {
  static const Pattern pair(R"((\d+)-(x)?(\d+))", "test pattern compiles");
  PatternMatcher matcher(pair);
  struct Case {
    std::string_view subject;
    std::size_t start;
    std::optional<std::string_view> first, second, third;
  };
  const std::vector<Case> cases{
      {"a 12-34 b", 0, "12", std::nullopt, "34"},
      {"a 12-34 b 5-x6", 7, "5", "x", "6"},
      {"no digits", 0, std::nullopt, std::nullopt, std::nullopt},
      {"1-2", 9, std::nullopt, std::nullopt, std::nullopt},  // a start beyond the end finds nothing
      {"7-8", 0, "7", std::nullopt, "8"},                   // a group that took part earlier is unset now
  };
  for (const auto& c : cases) {
    const auto found = matcher.match(c.subject, c.start);
    ASSERT_TRUE(found.has_value()) << c.subject;
    EXPECT_EQ(*found, c.first.has_value()) << c.subject;
    EXPECT_EQ(matcher.group(1), c.first) << c.subject;
    EXPECT_EQ(matcher.group(2), c.second) << c.subject;
    EXPECT_EQ(matcher.group(3), c.third) << c.subject;
    EXPECT_EQ(matcher.group(4), std::nullopt) << c.subject;
  }
}

TEST(PatternMatcher, ARepetitionBeyondTheJitStackStillMatches) {
  // Each repetition keeps a backtracking point (the last label may have to be given back), more
  // than the JIT stack holds; the interpreter gives the same match.
  static const Pattern labels(R"([a-z]+(?:\.[a-z0-9]+)*\.[a-z]{2,})", "test pattern compiles");
  std::string subject = "a";
  for (int i = 0; i < 20000; ++i) subject += ".b1";
  subject += ".cc.9";
  PatternMatcher matcher(labels);
  const auto found = matcher.match(subject);
  ASSERT_TRUE(found.has_value()) << found.error().message;
  ASSERT_TRUE(*found);
  EXPECT_EQ(matcher.group(0), std::string_view(subject).substr(0, subject.size() - 2));
  const auto again = labels.find(subject);
  ASSERT_TRUE(again.has_value()) << again.error().message;
  EXPECT_EQ((*again)->end(), subject.size() - 2);
}

TEST(PatternMatcher, ALimitSetThroughTheMatcherIsAnError) {
  static const Pattern nested(R"(^(a+)+$)", "test pattern compiles");
  const std::string subject = std::string(30, 'a') + "b";
  PatternMatcher unlimited(nested);
  ASSERT_TRUE(unlimited.match("aaa").value_or(false));
  PatternMatcher limited(nested, MatchLimits{10});
  const auto result = limited.match(subject);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().code, -47);  // PCRE2_ERROR_MATCHLIMIT
  EXPECT_EQ(result.error().message, "match limit exceeded");
  EXPECT_EQ(limited.group(0), std::nullopt);  // nothing of an earlier match is left readable
  // The matcher stays usable after an error.
  ASSERT_TRUE(limited.match("a").value_or(false));
  EXPECT_EQ(limited.group(1), "a");
}

TEST(PatternDeathTest, ABrokenPatternStopsTheProgram) {
  EXPECT_DEATH(Pattern("(unclosed", "the broken pattern compiles"), "the broken pattern compiles");
}

}  // namespace
}  // namespace orvale::ingest
