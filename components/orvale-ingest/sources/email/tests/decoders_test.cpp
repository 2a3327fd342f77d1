/*
 * Table-driven tests for header encoded words, quoted-printable decoding and charset selection;
 * each row carries a name that is streamed on failure, so one loop reports every failing row.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "orvale-ingest/sources/email/charset.hpp"
#include "orvale-ingest/sources/email/encoded_words.hpp"

namespace orvale::ingest {
namespace {

// One input and the text it must decode to.
struct TextCase {
  const char* name;
  std::string input;
  std::string expected;
};

// Whitespace between two adjacent encoded words is dropped, even when tabs are mixed in and the
// charsets differ. Whitespace between a word and plain text stays. An underscore inside a Q word
// is a space, so "_b" after another word still leaves "a b".
TEST(EncodedWords, Rfc2047SectionEightExamples) {
  // The header values after unfolding.
  const TextCase cases[] = {
      {"one word", "(=?ISO-8859-1?Q?a?=)", "(a)"},
      {"word then text", "(=?ISO-8859-1?Q?a?= b)", "(a b)"},
      {"space between words goes", "(=?ISO-8859-1?Q?a?= =?ISO-8859-1?Q?b?=)", "(ab)"},
      {"two spaces between words go", "(=?ISO-8859-1?Q?a?=  =?ISO-8859-1?Q?b?=)", "(ab)"},
      {"unfolded gap goes", "(=?ISO-8859-1?Q?a?= \t =?ISO-8859-1?Q?b?=)", "(ab)"},
      {"underscore is a space", "(=?ISO-8859-1?Q?a_b?=)", "(a b)"},
      {"other charset, encoded space", "(=?ISO-8859-1?Q?a?= =?ISO-8859-2?Q?_b?=)", "(a b)"},
      {"latin-1 name", "=?ISO-8859-1?Q?Keld_J=F8rn_Simonsen?= <keld@dkuug.dk>", "Keld J\u00f8rn Simonsen <keld@dkuug.dk>"},
      {"word before plain text", "=?ISO-8859-1?Q?Andr=E9?= Pirard <PIRARD@vm1.ulg.ac.be>", "Andr\u00e9 Pirard <PIRARD@vm1.ulg.ac.be>"},
      {"base64 words in two charsets",
       "=?ISO-8859-1?B?SWYgeW91IGNhbiByZWFkIHRoaXMgeW8=?= =?ISO-8859-2?B?dSB1bmRlcnN0YW5kIHRoZSBleGFtcGxlLg==?=",
       "If you can read this you understand the example."},
  };
  for (const TextCase& c : cases) EXPECT_EQ(decode_encoded_words(c.input), c.expected) << c.name;
}

TEST(EncodedWords, WordsThatDoNotDecodeStayAsWritten) {
  // A word that does not decode is copied verbatim. The gap after such a literal word stays,
  // because it is not between two decoded words. Padding and canonical base64 are required here,
  // while the encoding letter may be lower case.
  const TextCase cases[] = {
      {"unknown encoding letter", "=?utf-8?X?abc?= tail", "=?utf-8?X?abc?= tail"},
      {"encoding of two letters", "=?utf-8?QQ?abc?=", "=?utf-8?QQ?abc?="},
      {"missing closing", "=?utf-8?Q?abc", "=?utf-8?Q?abc"},
      {"non-canonical base64", "=?utf-8?B?YR==?=", "=?utf-8?B?YR==?="},
      {"unpadded base64", "=?utf-8?B?YQ?=", "=?utf-8?B?YQ?="},
      {"literal then good word keeps the gap", "=?x?X?y?= =?utf-8?Q?ok?=", "=?x?X?y?= ok"},
      {"text between words stays", "=?utf-8?Q?a?= - =?utf-8?Q?b?=", "a - b"},
      {"utf-8 lower-case letters", "=?utf-8?b?w6k=?= =?UTF-8?q?=C3=A9?=", "\u00e9\u00e9"},
      {"many openings", "=?=?=?=?", "=?=?=?=?"},
      {"no words", "plain text", "plain text"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(decode_encoded_words(c.input), c.expected) << c.name;
}

// A soft break is "=" plus optional blanks and then LF, CRLF or a lone CR, and all of it is
// removed. An "=" without two hex digits after it is kept. The underscore flag alone decides
// whether "_" becomes a space.
TEST(QuotedPrintable, SoftBreaksEscapesAndStrayEquals) {
  struct Case {
    const char* name;
    std::string input;
    bool underscore;
    std::string expected;
  };
  const Case cases[] = {
      {"escape either case", "a=3Db=3db", false, "a=b=b"},
      {"soft break LF", "long=\nline", false, "longline"},
      {"soft break CRLF with blanks", "long= \t\r\nline", false, "longline"},
      {"soft break lone CR", "long=\rline", false, "longline"},
      {"stray equals kept", "a=Zb=", false, "a=Zb="},
      {"one digit at the end", "a=4", false, "a=4"},
      {"underscore kept in bodies", "a_b", false, "a_b"},
      {"underscore in words", "a_b", true, "a b"},
      {"high byte", "=E9", false, "\xE9"},
  };
  for (const Case& c : cases) EXPECT_EQ(decode_quoted_printable(c.input, c.underscore), c.expected) << c.name;
}

// A missing, empty or unknown label falls back to UTF-8, and bad bytes become U+FFFD. Labels are
// trimmed and matched case-insensitively. The ISO-8859-1 family and us-ascii are read as
// windows-1252. A truncated multibyte character, an overlong UTF-8 pair or a lone UTF-16 surrogate
// each yield U+FFFD, and decoding continues after it.
TEST(DecodeWithCharset, ChoosesTheDecoderByLabel) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::string> label;
    std::string expected;
  };
  const Case cases[] = {
      {"no label is utf-8", "caf\xC3\xA9", std::nullopt, "caf\u00e9"},
      {"bad utf-8 becomes U+FFFD", "a\xFF" "b", std::nullopt, "a\uFFFD" "b"},
      {"latin-1 family reads windows-1252", "\x80\xE9", " ISO-8859-1 ", "\u20AC\u00e9"},
      {"us-ascii reads windows-1252", "\x93hi\x94", "us-ascii", "\u201Chi\u201D"},
      {"unassigned windows-1252 byte is its C1 control", "\x81", "cp1252", "\u0081"},
      {"iso-8859-2", "\xB1\xE6", "iso-8859-2", "\u0105\u0107"},
      {"koi8-r", "\xF0\xD2\xC9\xD7\xC5\xD4", "KOI8-R", "\u041f\u0440\u0438\u0432\u0435\u0442"},
      {"shift_jis", "\x93\xFA\x96\x7B", "shift_jis", "\u65E5\u672C"},
      {"gb2312", "\xD6\xD0\xCE\xC4", "gb2312", "\u4E2D\u6587"},
      {"unknown label is utf-8", "caf\xC3\xA9", "x-unknown-charset", "caf\u00e9"},
      {"empty label is utf-8", "caf\xC3\xA9", "", "caf\u00e9"},
      {"utf8 alias through the own decoder", "a\xC0\xAF" "b", "UTF8", "a\uFFFD\uFFFD" "b"},
      {"cut-off shift_jis character becomes U+FFFD", "a\x93", "shift_jis", "a\uFFFD"},
      {"utf-16 with a lone surrogate", std::string("\xD8\x3D\x00\x41", 4), "utf-16be", "\uFFFD" "A"},
  };
  for (const Case& c : cases) EXPECT_EQ(decode_with_charset(c.bytes, c.label), c.expected) << c.name;
}

}  // namespace
}  // namespace orvale::ingest
