/*
 * Checks that index_tone_emojis keys each weight by its one code point, and that an empty or
 * multi-code-point key stops the program.
 */
#include <gtest/gtest.h>



#include "orvale-ingest/text/tone_emojis.hpp"

namespace orvale::ingest {
namespace {

TEST(IndexToneEmojis, OneCodePointPerKey) {
  const auto table = index_tone_emojis({{"\u2764", 3}, {"\U0001F621", -3}, {"\U0001F642", 1}});
  EXPECT_EQ(table.size(), 3u);
  EXPECT_EQ(table.at(U'\u2764'), 3);
  EXPECT_EQ(table.at(U'\U0001F621'), -3);
  EXPECT_EQ(table.at(U'\U0001F642'), 1);
}

TEST(IndexToneEmojisDeathTest, BrokenKeysStopTheProgram) {
  // A heart followed by a variation selector is two code points, so indexing dies with a message
  // naming the key.
  EXPECT_DEATH(index_tone_emojis({{"\u2764\uFE0F", 3}}), "tone emoji \u2764\uFE0F is one code point");
  EXPECT_DEATH(index_tone_emojis({{"", 1}}), "tone emoji");
}

}  // namespace
}  // namespace orvale::ingest
