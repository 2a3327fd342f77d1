/*
 * Checks how decode_text_file_bytes turns raw file bytes into UTF-8 text, with one table case per
 * situation: UTF-16 in either byte order, UTF-8 with and without its mark, and the windows-1252
 * fallback. Every case also checks that the result is a txt document with no created, author or
 * title value.
 */
#include <gtest/gtest.h>

#include <string>

#include "orvale-ingest/text/document_text.hpp"

namespace orvale::ingest {
namespace {

// Builds a string from byte values. UTF-16 input needs embedded 0x00 bytes, and those would cut a
// string taken from a const char* literal short.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (const int v : values) out += static_cast<char>(v);
  return out;
}

TEST(DecodeTextFileBytes, Table) {
  const struct {
    const char* name;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"UTF-16LE mark only", bytes({0xFF, 0xFE}), ""},
      {"UTF-16LE three bytes", bytes({0xFF, 0xFE, 0x41}), ""},
      {"UTF-16LE odd last byte ignored", bytes({0xFF, 0xFE, 0x41, 0x00, 0x42}), "A"},
      {"UTF-16LE lone high surrogate", bytes({0xFF, 0xFE, 0x3D, 0xD8, 0x41, 0x00}), "\uFFFD" "A"},
      {"UTF-16LE lone low surrogate", bytes({0xFF, 0xFE, 0x00, 0xDC, 0x41, 0x00}), "\uFFFD" "A"},
      {"UTF-16LE high surrogate last", bytes({0xFF, 0xFE, 0x41, 0x00, 0x3D, 0xD8}), "A\uFFFD"},
      {"UTF-16LE pair", bytes({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE, 0x0D, 0x00, 0x0A, 0x00}), "\U0001F600\r\n"},
      {"UTF-16BE", bytes({0xFE, 0xFF, 0x00, 0xE9, 0xD8, 0x3D, 0xDE, 0x00}), "\u00E9\U0001F600"},
      {"UTF-16BE mark inside stays", bytes({0xFE, 0xFF, 0xFE, 0xFF, 0x00, 0x41}), "\uFEFF" "A"},
      {"UTF-8 with mark", "\xEF\xBB\xBFh\u00E9llo", "h\u00E9llo"},
      {"UTF-8 without mark", "h\u00E9llo\r\n\x01", "h\u00E9llo\r\n\x01"},
      {"mark then windows-1252", bytes({0xEF, 0xBB, 0xBF, 0x68, 0xE9}), "h\u00E9"},
      {"one bad byte sends the whole rest to windows-1252", "\u00E9" "\xE9", "\u00C3\u00A9\u00E9"},
      {"byte 80", bytes({0x80}), "\u20AC"},
      {"byte 81", bytes({0x81}), "\u0081"},
      {"short mark prefix", bytes({0xEF, 0xBB}), "\u00EF\u00BB"},
      {"empty", "", ""},
  };
  // The fallback case shows the whole input switching: valid C3 A9 followed by a lone E9 decodes
  // every byte by windows-1252, giving U+00C3 U+00A9 U+00E9 rather than é and one replacement.
  for (const auto& c : cases) {
    const DocumentText doc = decode_text_file_bytes(c.bytes);
    EXPECT_EQ(doc.text, c.text) << c.name;
    EXPECT_EQ(doc.kind, DocumentKind::txt);
    // A plain text file has no metadata, so all three optional fields must stay empty.
    EXPECT_FALSE(doc.created || doc.author || doc.title) << c.name;
  }
}

}  // namespace
}  // namespace orvale::ingest
