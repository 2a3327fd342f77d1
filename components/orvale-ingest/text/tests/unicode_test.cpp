/*
 * Checks trimming by Unicode White_Space, ICU full lower-casing, and lookups in the generated
 * property table.
 */
#include <gtest/gtest.h>

#include <string>

#include "orvale-ingest/text/unicode.hpp"
#include "orvale-ingest/text/unicode_properties.hpp"

namespace orvale::ingest::unicode {
namespace {

TEST(Unicode, TrimByWhiteSpace) {
  // U+00A0, U+3000 and U+2029 are White_Space, so they go along with the ASCII space, tab and
  // newline.
  EXPECT_EQ(trim(" \t\u00A0a b\u3000\u2029\n"), "a b");
  EXPECT_EQ(trim("\u200Ba\u200B"), "\u200Ba\u200B");  // ZERO WIDTH SPACE is no White_Space
  EXPECT_EQ(trim_start("  a "), "a ");
  EXPECT_EQ(trim_end("  a "), "  a");
  EXPECT_EQ(trim_end("a\xA0"), "a\xA0");  // a stray continuation byte is no space
  EXPECT_EQ(trim("   "), "");
  EXPECT_TRUE(is_blank(" \u2003\n"));
  EXPECT_FALSE(is_blank(" x "));
}

TEST(Unicode, FullLowerCasing) {
  EXPECT_EQ(to_lower("ANNA@EXAMPLE.COM"), "anna@example.com");
  EXPECT_EQ(to_lower("\u0130"), "i\u0307");             // full mapping: two code points
  // A sigma at the end of a word lower-cases to final ς, a context rule of the full mapping.
  EXPECT_EQ(to_lower("\u039F\u0394\u039F\u03A3"), "\u03BF\u03B4\u03BF\u03C2");  // final sigma
}

TEST(Unicode, PropertiesOfTheSeventeenTables) {
  EXPECT_TRUE(is_alphabetic(U'a'));
  EXPECT_TRUE(is_mark(U'\u0301'));
  EXPECT_TRUE(is_alphabetic(U'\u0345') && is_mark(U'\u0345'));
  // U+0345 is Alphabetic but also a mark, so it fails the word-character test.
  EXPECT_FALSE(is_word_char(U'\u0345'));
  EXPECT_TRUE(is_number(U'\u00BD') && is_word_char(U'\u00BD'));
  EXPECT_TRUE(is_decimal_number(U'\u0663'));
  EXPECT_TRUE(is_white_space(U'\u3000'));
  // U+180E is not White_Space, though it once was.
  EXPECT_FALSE(is_white_space(U'\u180E'));
  EXPECT_TRUE(is_extended_pictographic(U'\U0001F600'));
  EXPECT_EQ(word_break(U'\u30AB'), WordBreak::Katakana);
  EXPECT_EQ(word_break(U'\''), WordBreak::Single_Quote);
  // 0x110000 lies above the code space, so properties returns 0 without reading the tables.
  EXPECT_EQ(properties(0x110000), 0);
}

}  // namespace
}  // namespace orvale::ingest::unicode
