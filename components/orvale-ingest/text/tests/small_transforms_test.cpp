/*
 * Table tests for the byte-level helpers: percent-encoding, ASCII folding and digit filters, hex
 * packing, phone and address cleanup, removal of control and direction characters, and the
 * Windows-1252 table. The ASCII checks run over all 256 byte values. The Windows-1252 table is
 * compared with ICU's converter on every byte ICU assigns.
 */
#include <gtest/gtest.h>

#include <unicode/ucnv.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orvale-ingest/text/addresses.hpp"
#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/invisible_chars.hpp"
#include "orvale-ingest/text/utf8.hpp"
#include "orvale-ingest/text/windows_1252.hpp"

namespace orvale::ingest {
namespace {

TEST(AsciiTransforms, Table) {
  EXPECT_EQ(percent_encode("a ~"), "a%20~");
  // é is two UTF-8 bytes, so it becomes two escapes; the unreserved -._~ stay and the slash is
  // encoded.
  EXPECT_EQ(percent_encode("\u00E9-._~/"), "%C3%A9-._~%2F");
  EXPECT_EQ(percent_encode(""), "");
  EXPECT_EQ(fold_ascii_alnum("Created At"), "createdat");
  EXPECT_EQ(fold_ascii_alnum("created_at"), "createdat");
  // ü is dropped rather than folded to u: only ASCII letters and digits survive, lower-cased.
  EXPECT_EQ(fold_ascii_alnum("D\u00FCsseldorf 2"), "dsseldorf2");
  // The Arabic-Indic one and the fullwidth two are Unicode digits but not ASCII, so only 1, 4, 1,
  // 5, 5 remain.
  EXPECT_EQ(ascii_digits_only("+1 (415) \u0661\uFF12 5"), "14155");
  EXPECT_EQ(leading_digits("2024-05-01"), "2024");
  EXPECT_EQ(leading_digits("x12"), "");
  // The explicit length keeps the leading NUL byte, which a plain literal would cut off.
  EXPECT_EQ(hex_lower(std::string("\x00\xAB", 2)), "00ab");
  EXPECT_EQ(hex_lower(""), "");
  // Both quote kinds come off both ends, layer after layer; an inner apostrophe as in it's stays.
  EXPECT_EQ(trim_quotes("\"'hello'\""), "hello");
  EXPECT_EQ(trim_quotes("it's"), "it's");
  EXPECT_EQ(trim_quotes("''"), "");
  // Only ASCII letters are lowered, so É stays upper-case.
  EXPECT_EQ(lower_ascii("JPG \u00C9"), "jpg \u00C9");
}

// The letter test is a bit trick: every byte is checked against the plain ranges, the bytes next to
// "A", "Z", "a" and "z" and those whose 0x20 bit makes a letter included.
TEST(AsciiTransforms, LetterDigitAndLowerOfEveryByte) {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    EXPECT_EQ(is_ascii_letter(c), (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) << b;
    EXPECT_EQ(is_ascii_digit(c), b >= '0' && b <= '9') << b;
    EXPECT_EQ(ascii_lower(c), b >= 'A' && b <= 'Z' ? static_cast<char>(b + 32) : c) << b;
  }
}

TEST(AsciiTransforms, StartsWithLowerPrefixInAnyCase) {
  const struct {
    std::string_view text;
    bool starts;
  } cases[] = {
      {"image/jpeg", true}, {"IMAGE/HEIC", true}, {"Image/", true}, {"image", false},
      {"images/x", false},  {"", false},          {"İmage/x", false},
  };
  // İ is not ASCII, so "İmage/x" does not match even though its full lower case begins with i.
  for (const auto& c : cases) EXPECT_EQ(starts_with_ascii_lower(c.text, "image/"), c.starts) << c.text;
  // An empty prefix matches any text.
  EXPECT_TRUE(starts_with_ascii_lower("anything", ""));
}

TEST(AsciiTransforms, WhiteSpaceAndHexDigitValues) {
  // Space, tab, CR, LF and form feed are removed, but the vertical tab is kept.
  EXPECT_EQ(strip_ascii_white_space("QU J\tz\r\nA\fx\vy"), "QUJzAx\vy");
  EXPECT_EQ(hex_digit_values("4a G\n1"), (std::vector<std::uint8_t>{4, 10, 1}));
  // @, `, g, G, / and : sit just outside the digit and letter ranges, so all are skipped.
  EXPECT_EQ(hex_digit_values("09afAF@`gG/:"), (std::vector<std::uint8_t>{0, 9, 10, 15, 10, 15}));
}

TEST(AsciiTransforms, HexDigitsToBytes) {
  const std::vector<std::uint8_t> digits{4, 1, 5};
  // With width 2, the values 4 and 1 make 0x41 and the lone 5 makes 0x50.
  EXPECT_EQ(hex_digits_to_bytes(digits, 2), std::string("\x41\x50"));  // a lone last value gets low nibble 0
  const std::vector<std::uint8_t> pairs{0xF, 0xF, 0, 0};
  EXPECT_EQ(hex_digits_to_bytes(pairs, 2), std::string("\xFF\x00", 2));
  EXPECT_EQ(hex_digits_to_bytes({}, 2), "");
  const std::vector<std::uint8_t> fours{1, 2, 3, 4, 5};
  // Each group of `width` values gives one byte from its first two: {1,2,3,4} gives 0x12 and the
  // lone {5} gives 0x50.
  EXPECT_EQ(hex_digits_to_bytes(fours, 4), std::string("\x12\x50"));  // ceil(5 / 4) bytes
}

TEST(AddressTexts, StripPhoneSeparators) {
  // Spaces, parentheses and hyphens go, while the plus and the digits stay.
  EXPECT_EQ(strip_phone_separators("+44 (0)20 7946-0000"), "+4402079460000");
  // Dots, the no-break space and the narrow no-break space are separators; the slash stays, and
  // the space before ext goes.
  EXPECT_EQ(strip_phone_separators("06.12\u00A034\u202F56/78 ext"), "06123456/78ext");
}

TEST(AddressTexts, EmailLikeTokens) {
  // Angle brackets, commas and spaces end a token, so the display name drops out and only the
  // addresses remain.
  EXPECT_EQ(email_like_tokens("Anna Smith <anna@example.com>, bob@example.org"),
            (std::vector<std::string>{"anna@example.com", "bob@example.org"}));
  // Repeated brackets, an em space and trailing commas all act as delimiters.
  EXPECT_EQ(email_like_tokens("<<x@y>>\u2003z@w,,"), (std::vector<std::string>{"x@y", "z@w"}));
  EXPECT_TRUE(email_like_tokens("no address here").empty());
  EXPECT_TRUE(email_like_tokens("").empty());
}

TEST(InvisibleChars, Table) {
  // Tab, LF, DEL and the C1 controls U+0085 and U+009F are removed; the no-break space is no
  // control and stays.
  EXPECT_EQ(remove_control_chars("a\tb\nc\x7F\u0085\u009F" "d\u00A0"), "abcd\u00A0");
  // Each control, C1 U+0080 included, becomes one space instead of being dropped.
  EXPECT_EQ(controls_to_spaces("a\tb\nc\u0080"), "a b c ");
  // The LRM, RLM, embedding and isolate controls are stripped, but the zero width joiner is kept.
  EXPECT_EQ(strip_bidi_marks("\u200Ea\u200Fb\u202A\u202Ec\u2066\u2069\u200D"), "abc\u200D");
  // Only the left-to-right mark goes; the right-to-left mark stays.
  EXPECT_EQ(strip_lrm("\u200Ea\u200F"), "a\u200F");
  EXPECT_EQ(strip_object_replacement("a\uFFFCb\uFFFD"), "ab\uFFFD");
}

TEST(Windows1252, TableEntries) {
  EXPECT_EQ(decode_windows_1252("\x80\x41"), "\u20AC" "A");
  // The five bytes with no assigned character decode to the C1 control of the same value.
  EXPECT_EQ(decode_windows_1252("\x81\x8D\x8F\x90\x9D"), "\u0081\u008D\u008F\u0090\u009D");
  EXPECT_EQ(decode_windows_1252("\x82\x9F\xA0\xE9\xFF"), "\u201A\u0178\u00A0\u00E9\u00FF");
}

TEST(Windows1252, AgreesWithIcuOnEveryAssignedByte) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open("windows-1252", &status);
  ASSERT_TRUE(U_SUCCESS(status));
  for (int b = 0; b < 256; ++b) {
    if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) continue;  // unassigned in ICU's table
    const char byte = static_cast<char>(b);
    const char* source = &byte;
    UChar unit[2];
    UChar* target = unit;
    status = U_ZERO_ERROR;
    // Resetting before each byte keeps one conversion's state out of the next.
    ucnv_reset(converter);
    // The flush argument true marks this single byte as the whole input, so ICU converts it at
    // once.
    ucnv_toUnicode(converter, &target, unit + 2, &source, &byte + 1, nullptr, true, &status);
    ASSERT_TRUE(U_SUCCESS(status));
    // Every assigned byte must give exactly one UTF-16 unit, since all of its characters lie in
    // the BMP.
    ASSERT_EQ(target - unit, 1);
    EXPECT_EQ(windows_1252_char(static_cast<unsigned char>(b)), static_cast<char32_t>(unit[0])) << b;
  }
  ucnv_close(converter);
}

}  // namespace
}  // namespace orvale::ingest
