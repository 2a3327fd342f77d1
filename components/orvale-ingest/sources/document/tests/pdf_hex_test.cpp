#include <gtest/gtest.h>

#include "orvale-ingest/sources/document/pdf_hex.hpp"

namespace orvale::ingest {
namespace {

using Strings = std::vector<std::string>;

TEST(AngleHexStrings, BytesOfEveryClosedHexString) {
  EXPECT_EQ(angle_hex_strings("1 beginbfchar <0041> <00420043>"),
            (Strings{std::string("\x00\x41", 2), std::string("\x00\x42\x00\x43", 4)}));
  EXPECT_EQ(angle_hex_strings("<4>"), Strings{"\x40"});
  EXPECT_EQ(angle_hex_strings("<zz>"), Strings{""});
  EXPECT_EQ(angle_hex_strings("<41 42>"), Strings{"AB"});
  EXPECT_EQ(angle_hex_strings("<41"), Strings{});               // never closed
  EXPECT_EQ(angle_hex_strings("41> <42>"), Strings{"B"});       // the text before the first < is skipped
  EXPECT_EQ(angle_hex_strings("<<41>"), (Strings{"A"}));        // an empty piece holds no >
  EXPECT_EQ(angle_hex_strings("no strings"), Strings{});
}

}  // namespace
}  // namespace orvale::ingest
