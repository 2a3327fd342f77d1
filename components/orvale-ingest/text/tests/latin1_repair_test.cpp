#include <gtest/gtest.h>



#include "orvale-ingest/text/latin1_repair.hpp"

namespace orvale::ingest {
namespace {

TEST(CharsToLowBytes, LowEightBitsOfEachCodePoint) {
  EXPECT_EQ(chars_to_low_bytes("\u00C3\u00A9"), "\xC3\xA9");
  EXPECT_EQ(chars_to_low_bytes("\u0141x"), "\x41x");
}

}  // namespace
}  // namespace orvale::ingest
