#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "orvale-ingest/text/utf8.hpp"
#include "orvale-ingest/text/word_count.hpp"
#include "orvale-ingest/text/word_segments.hpp"

namespace orvale::ingest {
namespace {

const char* const kConformanceLines[] = {
#include "word_break_cases.inc"
};

struct Case {
  std::string text;
  std::vector<std::size_t> boundaries;  // byte offsets, 0 and the end included
};

// "÷ 0061 × 0308 ÷" → the UTF-8 text with a boundary wherever "÷" stands.
Case parse_line(const std::string& line) {
  Case c;
  std::istringstream in(line);
  std::string token;
  while (in >> token) {
    if (token == "÷") {
      c.boundaries.push_back(c.text.size());
    } else if (token != "×") {
      utf8::append(c.text, static_cast<char32_t>(std::stoul(token, nullptr, 16)));
    }
  }
  return c;
}

std::vector<std::size_t> boundaries_of(const std::string& text) {
  std::vector<std::size_t> out{0};
  WordSegments segments(text);
  std::size_t end = 0;
  while (auto segment = segments.next()) {
    EXPECT_EQ(segment->data(), text.data() + end) << "segments must follow each other";
    EXPECT_FALSE(segment->empty());
    end += segment->size();
    out.push_back(end);
  }
  return out;
}

TEST(WordSegments, UnicodeConformanceCases) {
  std::size_t checked = 0;
  for (const char* line : kConformanceLines) {
    const Case c = parse_line(line);
    EXPECT_EQ(boundaries_of(c.text), c.boundaries) << line;
    ++checked;
  }
  EXPECT_GT(checked, 1800u);
}

TEST(WordSegments, EmptyTextHasNoSegment) {
  WordSegments segments("");
  EXPECT_FALSE(segments.next().has_value());
}

TEST(WordSegments, InvalidBytesAreSegmentsOfTheirOwn) {
  // Each invalid subpart reads as U+FFFD, which joins nothing.
  EXPECT_EQ(boundaries_of("ab\xFF" "cd"), (std::vector<std::size_t>{0, 2, 3, 5}));
  EXPECT_EQ(boundaries_of("a\xE2\x82"), (std::vector<std::size_t>{0, 1, 3}));
}

TEST(CountTextWords, TableOfTheCountersExamples) {
  const struct {
    const char* text;
    std::uint64_t words;
  } cases[] = {
      {"", 0},
      {"   ", 0},
      {"\u00AB?!\u00BB", 0},
      {"\U0001F600\U0001F600", 0},                  // emoji only
      {"don't", 1},
      {"can\u2019t", 1},                            // apostrophe between letters joins
      {"good night, friend!", 3},
      {"e-mail", 2},                                // the hyphen is its own segment
      {"3.14", 1},
      {"1,000,000", 1},
      {"3rd", 1},
      {"12:30", 2},                                 // a colon joins letters, not digits
      {"a.b.c", 1},
      {"\u00BD", 1},                                // General_Category No
      {"\u216B", 1},                                // ROMAN NUMERAL TWELVE, Nl
      {"\u0301", 0},                                // a lone combining mark
      {"e\u0301", 1},
      {"\u6F22\u5B57\u6587", 3},                    // three Han ideographs
      {"\u3072\u3089\u304C", 3},                    // three Hiragana letters
      {"\u30AB\u30BF\u30AB\u30CA", 1},              // four Katakana letters
      {"#tag", 1},
      {"\u0345\u05B0\u05B1", 0},                    // Alphabetic marks alone do not count
      {"\u05D0\u05B0", 1},                          // a Hebrew letter with its point
      {"hello   world\r\nagain", 3},
      {"\U0001F1E6\U0001F1E8\U0001F1E6", 0},        // regional indicators are no words
      {"\u20C1" "5", 1},                            // Saudi riyal sign (new in 17.0) then a digit
  };
  for (const auto& c : cases) EXPECT_EQ(count_text_words(c.text), c.words) << c.text;
}

std::uint64_t count_by_segments(std::string_view text) {
  std::uint64_t words = 0;
  WordSegments segments(text);
  while (auto segment = segments.next()) {
    bool word = false;
    for (std::size_t i = 0; i < segment->size();) {
      const auto cp = utf8::decode_at(*segment, i);
      word |= unicode::is_word_char(cp.value);
      i += cp.length;
    }
    words += word;
  }
  return words;
}

TEST(CountTextWords, CountsTheSegmentsThatHoldALetterOrDigit) {
  const std::string text = "Tom's 2nd e-mail: \"hi\" \u2014 sent 12:30, \u00E9t\u00E9\u2026 \u05E9\u05DC\u05D5\u05DD!";
  EXPECT_EQ(count_by_segments(text), 10u);  // Tom's, 2nd, e, mail, hi, sent, 12, 30, été, שלום
  EXPECT_EQ(count_text_words(text), 10u);

  // The counter passes over letter runs in one go; on texts mixing letters with everything that
  // can join or split them it must still agree with the segments.
  const char* const pieces[] = {"ab", "Z", "\u05D0", "\u05D1\"", "'", "\"", ".", ":", ",", "1", "_", " ", "\r\n",
                                "\u0301", "\u200D", "\u00AD", "\u30AB", "\U0001F1E6", "\U0001F600", "\u00E9", "-"};
  std::mt19937 rng(17);
  for (int n = 0; n < 5000; ++n) {
    std::string mixed;
    const int length = 1 + static_cast<int>(rng() % 16);
    for (int i = 0; i < length; ++i) mixed += pieces[rng() % std::size(pieces)];
    ASSERT_EQ(count_text_words(mixed), count_by_segments(mixed)) << mixed;
  }
}

}  // namespace
}  // namespace orvale::ingest
