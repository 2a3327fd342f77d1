/*
 * Checks map_pdf_codes against a small map with two-byte codes, a one-byte code and an empty
 * entry.
 */
#include <gtest/gtest.h>

#include <map>

#include "orvale-ingest/sources/document/pdf_codes.hpp"

namespace orvale::ingest {
namespace {

// The one-byte entry lets a shorter last code match. The empty entry for 00 43 must fail a string
// just as a missing code does.
const std::map<std::string, std::string, std::less<>> kMap{
    {std::string("\x00\x41", 2), "A"}, {std::string("\x00\x42", 2), "B"}, {std::string("\x01", 1), "fi"},
    {std::string("\x00\x43", 2), ""}};

TEST(MapPdfCodes, LooksUpEveryCode) {
  EXPECT_EQ(map_pdf_codes(std::string_view("\x00\x41\x00\x42", 4), 2, kMap), "AB");
  EXPECT_EQ(map_pdf_codes(std::string_view("\x00\x41\x01", 3), 2, kMap), "Afi");  // a shorter last code
  EXPECT_EQ(map_pdf_codes("", 2, kMap), "");
  EXPECT_EQ(map_pdf_codes(std::string_view("\x00\x41\x00\x44", 4), 2, kMap), std::nullopt);  // no entry
  EXPECT_EQ(map_pdf_codes(std::string_view("\x00\x43", 2), 2, kMap), std::nullopt);          // an empty entry
  // A zero width fails before any lookup, even for a code the map holds.
  EXPECT_EQ(map_pdf_codes(std::string_view("\x01", 1), 0, kMap), std::nullopt);
}

}  // namespace
}  // namespace orvale::ingest
