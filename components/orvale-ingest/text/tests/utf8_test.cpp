/*
 * Checks UTF-8 validation on overlong, surrogate, out-of-range and truncated sequences, and the
 * lossy repair that writes U+FFFD for invalid bytes.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest::utf8 {
namespace {

TEST(Utf8, Validity) {
  const struct {
    const char* bytes;
    bool valid;
  } cases[] = {
      {"", true},           {"abc", true},        {"\xC3\xA9", true},     {"\xF0\x9F\x98\x80", true},
      {"\xC0\xAF", false},  {"\xED\xA0\x80", false} /* surrogate */,     {"\xF4\x90\x80\x80", false},
      {"\xC3", false},      {"\x80", false},      {"\xE0\x80\x80", false}, {"\xEF\xBB\xBF", true},
  };
  // C0 AF is overlong, F4 90 80 80 lies above U+10FFFF, and a lone byte-order mark is valid text.
  for (const auto& c : cases) EXPECT_EQ(is_valid(c.bytes), c.valid) << c.bytes;
}

TEST(Utf8, LossyDecodingReplacesEachMaximalInvalidSubpart) {
  // The Unicode standard's example: one U+FFFD per maximal subpart.
  EXPECT_EQ(to_valid_lossy("\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64"),
            "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD\xEF\xBF\xBD" "d");
  // ED A0 would start a surrogate, so each of the three bytes is its own maximal subpart with its
  // own U+FFFD.
  EXPECT_EQ(to_valid_lossy("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(to_valid_lossy("ok"), "ok");
}

}  // namespace
}  // namespace orvale::ingest::utf8
