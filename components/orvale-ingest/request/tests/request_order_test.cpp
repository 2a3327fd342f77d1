/*
 * Checks three orderings. Lines without a start time come first in their given order, and the rest
 * follow by ascending start, equal starts keeping their input order. People are ordered by most
 * words, then by name. Speech events are ordered by time, with ends before starts at the same
 * time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvale-ingest/request/request_order.hpp"

namespace orvale::ingest {
namespace {

TEST(RequestLineOrder, StartMsWithLinesWithoutOneFirst) {
  struct Line { std::string text; std::optional<std::uint64_t> start; };
  std::vector<Line> v{{"b", 5000}, {"none1", std::nullopt}, {"a", 0}, {"c", 5000}, {"none2", std::nullopt}};
  sort_request_lines(v, [](const Line& l) { return l.start; });
  std::vector<std::string> texts;
  for (const auto& l : v) texts.push_back(l.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"none1", "none2", "a", "b", "c"}));
}

TEST(RequestPeopleOrder, MostWordsFirstThenName) {
  struct Person { std::string name; std::uint64_t words; };
  std::vector<Person> v{{"cy", 10}, {"Ann", 40}, {"bob", 40}, {"ann", 40}};
  // Names compare by exact bytes, so "Ann" comes before "ann" among the 40-word people.
  sort_request_people(v, [](const Person& p) { return order::NameCount{p.name, p.words}; });
  std::vector<std::string> names;
  for (const auto& p : v) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Ann", "ann", "bob", "cy"}));
}

TEST(SpeechEventOrder, EndsBeforeStartsAtOneTime) {
  // Utterances [0, 5000] and [5000, 9000].
  std::vector<SpeechEvent> v{{0, 1}, {5000, -1}, {5000, 1}, {9000, -1}};
  // Reversing first means the sort, not the input order, must put the end at 5000 before the start
  // there.
  std::reverse(v.begin(), v.end());
  sort_speech_events(v);
  EXPECT_EQ(v, (std::vector<SpeechEvent>{{0, 1}, {5000, -1}, {5000, 1}, {9000, -1}}));
}

}  // namespace
}  // namespace orvale::ingest
