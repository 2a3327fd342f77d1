#include <string>

#include <gtest/gtest.h>

#include "orvale-ingest/text/latin1_repair.hpp"

namespace orvale::ingest {
namespace {

TEST(CharsToLowBytes, LowEightBitsOfEachCodePoint) {
  EXPECT_EQ(chars_to_low_bytes("\u00C3\u00A9"), "\xC3\xA9");
  EXPECT_EQ(chars_to_low_bytes("\u0141x"), "\x41x");
  // Every character up to U+00FF becomes its own byte, beside bytes that are no valid text.
  std::string all;
  std::string bytes;
  for (unsigned c = 0; c < 0x100; ++c) {
    if (c < 0x80) {
      all += static_cast<char>(c);
    } else {
      all += static_cast<char>(0xC0 | (c >> 6));
      all += static_cast<char>(0x80 | (c & 0x3F));
    }
    bytes += static_cast<char>(c);
  }
  EXPECT_EQ(chars_to_low_bytes(all), bytes);
  EXPECT_EQ(chars_to_low_bytes("\xC3"), "\xFD");          // a lead byte at the end: U+FFFD
  EXPECT_EQ(chars_to_low_bytes("\xC3x\xC2"), "\xFDx\xFD");  // no continuation byte after it
}

}  // namespace
}  // namespace orvale::ingest
