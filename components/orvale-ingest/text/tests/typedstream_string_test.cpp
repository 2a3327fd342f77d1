/*
 * Drives read_typedstream_string through a table covering each length form, length fields and
 * texts cut short, reads at and past the end, and UTF-8 repair of the text.
 */
#include <gtest/gtest.h>

#include <string>

#include "orvale-ingest/text/typedstream_string.hpp"

namespace orvale::ingest {
namespace {

using namespace std::string_literals;

TEST(TypedstreamString, LengthForms) {
  // 300 needs the 16-bit form: bytes 0x2C 0x01 read little-endian as 0x012C = 300, beyond the
  // one-byte range 0x00-0x7F.
  const std::string long_text(300, 'x');
  const struct {
    const char* name;
    std::string buffer;
    // Offset of the length byte; 2 and 50 try reading at and past the end of a two-byte buffer.
    std::size_t position;
    // The text expected, or nullopt when the read must fail.
    std::optional<std::string> expected;
  } cases[] = {
      {"empty string", "\x00"s, 0, ""},
      {"short length", "\x03" "abcdef", 0, "abc"},
      {"longest one-byte length", "\x7F"s + std::string(127, 'q'), 0, std::string(127, 'q')},
      {"16-bit length", "\x81\x05\x00" "hello"s, 0, "hello"},
      {"16-bit length, text one short", "\x81\x05\x00" "hell"s, 0, std::nullopt},
      {"16-bit length of 300", "\x81\x2C\x01"s + long_text, 0, long_text},
      {"32-bit length", "\x82\x02\x00\x00\x00" "hi"s, 0, "hi"},
      {"32-bit length field cut short", "\x82\x02\x00"s, 0, std::nullopt},
      {"16-bit length field cut short", "\x81\x02"s, 0, std::nullopt},
      {"huge 32-bit length", "\x82\xFF\xFF\xFF\xFF" "ab"s, 0, std::nullopt},
      {"0x80 has no length form", "\x80\x01" "a"s, 0, std::nullopt},
      {"0x83 has no length form", "\x83\x01" "a"s, 0, std::nullopt},
      {"0x84 has no length form", "\x84\x01" "a"s, 0, std::nullopt},
      {"0xFF has no length form", "\xFF\x01" "a"s, 0, std::nullopt},
      {"at an offset", "zz\x02" "ok"s, 2, "ok"},
      {"position at the end", "\x01" "a"s, 2, std::nullopt},
      {"position past the end", "\x01" "a"s, 50, std::nullopt},
      {"text runs one past the end", "\x04" "abc"s, 0, std::nullopt},
      {"text ends exactly at the end", "\x03" "abc"s, 0, "abc"},
      {"invalid UTF-8 is replaced", "\x03" "a\xFF" "b"s, 0, "a\xEF\xBF\xBD" "b"},
      {"multi-byte UTF-8 kept", "\x02\xC3\xA9"s, 0, "\xC3\xA9"},
  };
  // The case's name is streamed on failure so the failing row can be found.
  for (const auto& c : cases) EXPECT_EQ(read_typedstream_string(c.buffer, c.position), c.expected) << c.name;
}

}  // namespace
}  // namespace orvale::ingest
