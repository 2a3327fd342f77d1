/*
 * Checks the lookup helpers: the DM path test, the tone emoji table keyed by single code points,
 * counting shingles two sets share, and choosing a contact name by the smallest number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvale-ingest/text/lookups.hpp"

namespace orvale::ingest {
namespace {

TEST(IsXDmFile, Table) {
  const struct {
    const char* path;
    bool dm;
  } cases[] = {
      {"data/direct-messages.js", true},
      {"direct-messages-group.js", true},
      {"data/direct-messages-part2.js", true},
      {"data/direct-messages-group-part12.js", true},
      {"data/direct-messages-headers.js", false},
      {"data/direct-messages.js.bak", false},
      {"data\\direct-messages.js", false},    // a backslash separates nothing
      {"data/direct-messages-part.js", false},  // "-part" needs digits
      {"data/Direct-messages.js", false},
      {"data/direct-messages.js\n", false},     // "$" is the true end
      {"data/direct-messages-part\xD9\xA2.js", true},  // \d is any decimal digit
      {"data/direct-messages-part\xFF.js", false},     // ill-formed bytes never match
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_x_dm_file(c.path), c.dm) << c.path;
}

TEST(IndexToneEmojis, OneCodePointPerKey) {
  // Each key is a UTF-8 string of exactly one code point. The table is keyed by that code point as
  // a char32_t.
  const auto table = index_tone_emojis({{"\u2764", 3}, {"\U0001F621", -3}, {"\U0001F642", 1}});
  EXPECT_EQ(table.size(), 3u);
  EXPECT_EQ(table.at(U'\u2764'), 3);
  EXPECT_EQ(table.at(U'\U0001F621'), -3);
  EXPECT_EQ(table.at(U'\U0001F642'), 1);
}

TEST(IndexToneEmojisDeathTest, BrokenKeysStopTheProgram) {
  // A key of two code points, such as a heart followed by U+FE0F, ends the program with a message
  // naming the key. So does an empty key.
  EXPECT_DEATH(index_tone_emojis({{"\u2764\uFE0F", 3}}), "tone emoji \u2764\uFE0F is one code point");
  EXPECT_DEATH(index_tone_emojis({{"", 1}}), "tone emoji");
}

TEST(CountSharedShingles, SetsCompareWholeSequences) {
  // Shingles match only as whole equal word sequences, whatever their order within a set. The
  // prefix ("b", "c") does not match ("b", "c", "d"). The count is the same either way round, and
  // an empty set gives zero.
  const ShingleSet a{{"a", "b", "c"}, {"b", "c", "d"}, {"c", "d", "e"}};
  const ShingleSet b{{"c", "d", "e"}, {"a", "b", "c"}, {"b", "c", "d"}};
  EXPECT_EQ(count_shared_shingles(a, b), 3u);
  const ShingleSet c{{"a", "b", "x"}, {"b", "c", "d"}, {"b", "c"}, {"z"}};
  EXPECT_EQ(count_shared_shingles(a, c), 1u);
  EXPECT_EQ(count_shared_shingles(c, a), 1u);
  EXPECT_EQ(count_shared_shingles(a, {}), 0u);
  // Joined words are no equal sequence.
  EXPECT_EQ(count_shared_shingles({{"ab", "c"}}, {{"a", "bc"}}), 0u);
}

TEST(LowestRankedContactName, SmallestNumberWins) {
  // In each entry, the number given first decides: the smallest wins whatever the vector order.
  // The address must match exactly, case included, and no match gives nullopt.
  const std::vector<ContactAddress> contacts{
      {7, "Later", "+14155550100"}, {3, "Earlier", "+14155550100"}, {1, "Other", "anna@example.com"}};
  EXPECT_EQ(lowest_ranked_contact_name(contacts, "+14155550100"), "Earlier");
  const std::vector<ContactAddress> reversed(contacts.rbegin(), contacts.rend());
  EXPECT_EQ(lowest_ranked_contact_name(reversed, "+14155550100"), "Earlier");
  EXPECT_EQ(lowest_ranked_contact_name(contacts, "anna@example.com"), "Other");
  EXPECT_EQ(lowest_ranked_contact_name(contacts, "ANNA@example.com"), std::nullopt);
}

}  // namespace
}  // namespace orvale::ingest
