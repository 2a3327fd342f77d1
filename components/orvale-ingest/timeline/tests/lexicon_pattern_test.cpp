/*
 * Checks how a lexicon phrase is cut into pattern pieces: each space ends a piece, so two spaces
 * leave an empty one, and a final star makes the last piece a prefix.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/timeline/lexicon_pattern.hpp"

namespace orvale::ingest {
namespace {

using P = std::vector<PatternPiece>;

TEST(LexiconPatternPieces, SpacesCutAndStarsMarkPrefixes) {
  struct Case { std::string_view phrase; P expected; };
  const Case cases[] = {
      {"feel", {{"feel", false}}},
      {"lov*", {{"lov", true}}},
      {"so  happy", {{"so", false}, {"", false}, {"happy", false}}},
      {"can't stand*", {{"can't", false}, {"stand", true}}},
      {"*", {{"", true}}},
      {"", {{"", false}}},
      {"a**", {{"a*", true}}},  // only the last star marks the prefix
  };
  // Streaming the phrase into the failure message names the case that failed.
  for (const auto& c : cases) EXPECT_EQ(lexicon_pattern_pieces(c.phrase), c.expected) << c.phrase;
}

}  // namespace
}  // namespace orvale::ingest
