/*
 * Checks attributed_body_text, typedstream_audio_transcription and first_match_ends against
 * hand-built blobs. The cases cover the eight-byte window after a class name, both length-prefix
 * forms, truncated data, which class name is tried first, and trimming.
 */
#include <gtest/gtest.h>

#include <string>

#include "orvale-ingest/sources/imessage/tests/typedstream_blobs.hpp"
#include "orvale-ingest/sources/imessage/typedstream.hpp"

namespace orvale::ingest {
namespace {

using namespace std::string_literals;
using testing_blobs::body_blob;
using testing_blobs::kHeader;

TEST(AttributedBodyText, FindsTheStringBehindTheClassName) {
  // 300 bytes takes the 0x81 form: low byte 0x2C, then high byte 0x01, since 0x012C is 300.
  const std::string long_text(300, 'y');
  // The window covers the eight bytes after the class name. A '+' at offset 7 is found, but one at
  // offset 8 is not. A name followed by fewer than eight bytes is skipped, while exactly eight
  // bytes is enough. The bytes EF BF BD are U+FFFD.
  const struct {
    const char* name;
    std::string blob;
    std::optional<std::string> expected;
  } cases[] = {
      {"short length", kHeader + "NSString\x01\x94\x84\x01\x2B\x05hello\x86\x84"s, "hello"},
      {"16-bit length", kHeader + "NSString\x01\x94\x84\x01\x2B\x81\x2C\x01"s + long_text + "\x86\x84", long_text},
      {"16-bit length, text cut short", kHeader + "NSString\x01\x94\x84\x01\x2B\x81\x2C\x01"s + long_text.substr(1),
       std::nullopt},
      {"'+' as the eighth byte of the window", "NSString\x01\x02\x03\x04\x05\x06\x07+\x02ok"s, "ok"},
      {"'+' just past the window", "NSString\x01\x02\x03\x04\x05\x06\x07\x08+\x02ok"s, std::nullopt},
      {"no '+' in the window", "NSString\x01\x94\x84\x01\x2A\x05hello"s, std::nullopt},
      {"class name within the last 7 bytes", "NSString\x01+\x01x"s, std::nullopt},
      {"class name with exactly 8 bytes behind it", "NSString\x01+\x05" "abcde"s, "abcde"},
      {"spaces are returned untrimmed", body_blob("   "), "   "},
      {"no class name", "\x04\x0bstreamtyped+\x03" "abc"s, std::nullopt},
      {"empty blob", "", std::nullopt},
      {"invalid UTF-8 replaced", body_blob("a\xFF"), "a\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(attributed_body_text(c.blob), c.expected) << c.name;
}

TEST(AttributedBodyText, TriesTheClassNameThatEndsFirstThenTheOther) {
  // NSString first in the blob, with a readable string: it wins over the later NSMutableString.
  const auto string_first = "NSString\x01\x94\x84\x01+\x05" "first" "NSMutableString\x01\x94\x84\x01+\x06" "second"s;
  // Candidates are tried in the order their class names end in the blob, not in pattern order.
  EXPECT_EQ(attributed_body_text(string_first), "first");
  // NSMutableString first, but its string runs past the end of the window's length byte form
  // (0x80 has none): the reader falls back to NSString.
  const auto fallback = "NSMutableString\x01\x94\x84\x01+\x80zz" "NSString\x01\x94\x84\x01+\x05" "later"s;
  EXPECT_EQ(attributed_body_text(fallback), "later");
  const auto mutable_first = "NSMutableString\x01\x94\x84\x01+\x03" "mut" "NSString\x01\x94\x84\x01+\x03" "str"s;
  EXPECT_EQ(attributed_body_text(mutable_first), "mut");
}

// After the marker come the three fixed bytes and a byte of 0x92 or more. Then either 0x84 0x01
// 0x2B or one more byte of 0x92 or more must precede the string. The result is trimmed, and an
// empty result becomes nothing.
TEST(TypedstreamAudioTranscription, ReadsEitherHeaderForm) {
  const auto marker = "IMAudioTranscription"s;
  const struct {
    const char* name;
    std::string blob;
    std::optional<std::string> expected;
  } cases[] = {
      {"with 0x84 0x01 0x2B", "xx" + marker + "\x86\x92\x84\x95\x84\x01\x2B\x0B hello you "s, "hello you"},
      {"with a class reference", "xx" + marker + "\x86\x92\x84\x95\x96\x0B hello you "s, "hello you"},
      {"class reference exactly 0x92", marker + "\x86\x92\x84\x92\x92\x02hi"s, "hi"},
      {"class reference below 0x92", marker + "\x86\x92\x84\x91\x96\x02hi"s, std::nullopt},
      {"fifth byte below 0x92", marker + "\x86\x92\x84\x95\x91\x02hi"s, std::nullopt},
      {"wrong header byte", marker + "\x86\x93\x84\x95\x96\x02hi"s, std::nullopt},
      {"header cut after three bytes", marker + "\x86\x92\x84"s, std::nullopt},
      {"header cut after four bytes", marker + "\x86\x92\x84\x95"s, std::nullopt},
      {"short form cut before the string", marker + "\x86\x92\x84\x95\x84\x01"s, std::nullopt},
      {"string runs past the end", marker + "\x86\x92\x84\x95\x96\x09short"s, std::nullopt},
      {"only white space", marker + "\x86\x92\x84\x95\x96\x03 \t\n"s, std::nullopt},
      {"shorter than the marker", "IMAudio", std::nullopt},
      {"no marker", std::string(40, 'a'), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(typedstream_audio_transcription(c.blob), c.expected) << c.name;
}

TEST(TypedstreamAudioTranscription, OnlyTheFirstMarkerIsTried) {
  const auto marker = "IMAudioTranscription"s;
  // The first marker fails the header check and the search stops there, so the valid second marker
  // is never read.
  const auto blob = marker + "\x01\x02\x03\x04" + marker + "\x86\x92\x84\x95\x96\x02hi";
  EXPECT_EQ(typedstream_audio_transcription(blob), std::nullopt);
}

TEST(FirstMatchEnds, GivesEndsInPatternOrderAndSkipsMissingPatterns) {
  const std::string blob = "abcNSStringxyzNSString";
  // "NSString" first occurs at 3 and ends at 11, and "abc" ends at 3. "nope" is absent and adds
  // nothing. The output follows the order of the patterns.
  EXPECT_EQ(first_match_ends(blob, {"NSString", "nope", "abc"}), (std::vector<std::size_t>{11, 3}));
  EXPECT_TRUE(first_match_ends("", {"a"}).empty());
}

}  // namespace
}  // namespace orvale::ingest
