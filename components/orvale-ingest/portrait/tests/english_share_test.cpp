/*
 * Tests `english_share` on one hand-made sentence and on sample files. At coverage 0.25, at least
 * 900 per mille of the English sample lines must read as English, and at most 250 per mille of the
 * German and Spanish lines.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "orvale-ingest/portrait/english_share.hpp"

namespace orvale::ingest {
namespace {

constexpr double kCoverage = 0.25;

std::vector<std::string> sample_lines(const std::string& name) {
  // Files are read from the source tree under ORVALE_SOURCE_DIR. A file that does not open yields
  // no lines, which the size assertions catch.
  std::ifstream in(std::string(ORVALE_SOURCE_DIR) + "/components/orvale-ingest/portrait/tests/samples/" + name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// The share of a sample's lines that read as English, in thousandths.
int english_permille(const std::vector<std::string>& lines) {
  std::size_t english = 0;
  for (const std::string& line : lines) english += english_share(line, kCoverage).english;
  // Integer division truncates: 183 English lines out of 200 give 915. Callers assert a nonzero
  // line count first.
  return static_cast<int>(english * 1000 / lines.size());
}

TEST(EnglishShare, CountsFunctionWordsAgainstWhiteSpaceWords) {
  // "I", "it", "to", "the" are function words; "pizza" and "shop" are not.
  const EnglishShare share = english_share("I took it to the shop\u00A0pizza", kCoverage);
  EXPECT_EQ(share.words, 7u);  // the no-break space separates words too
  EXPECT_GE(share.function_words, 4u);
  // 7 * 0.25 = 1.75, so the four listed function words are enough; four words of "pizza" need at
  // least 1 and have none.
  EXPECT_TRUE(share.english);
  EXPECT_FALSE(english_share("pizza pizza pizza pizza", kCoverage).english);
  const EnglishShare empty = english_share(" \n\t", kCoverage);
  EXPECT_EQ(empty.words, 0u);
  EXPECT_FALSE(empty.english);
}

TEST(EnglishShare, EnglishChatSampleReadsAsEnglish) {
  const std::vector<std::string> lines = sample_lines("english.txt");
  ASSERT_GE(lines.size(), 200u);
  std::vector<std::string> failing;
  for (const std::string& line : lines)
    if (!english_share(line, kCoverage).english) failing.push_back(line);
  const int permille = english_permille(lines);
  RecordProperty("english_permille", permille);
  std::cout << "english.txt: " << permille << " per mille of lines read as English\n";
  // The message is streamed only on failure, when at least one line has failed, so
  // `failing.front()` exists.
  EXPECT_GE(permille, 900) << failing.size() << " lines fail, such as \"" << failing.front() << '"';
}

TEST(EnglishShare, GermanAndSpanishSamplesMostlyDoNot) {
  for (const char* name : {"german.txt", "spanish.txt"}) {
    const std::vector<std::string> lines = sample_lines(name);
    ASSERT_GE(lines.size(), 100u) << name;
    const int permille = english_permille(lines);
    RecordProperty(name, permille);
    std::cout << name << ": " << permille << " per mille of lines read as English\n";
    EXPECT_LE(permille, 250) << name;
  }
}

}  // namespace
}  // namespace orvale::ingest
