#pragma once
#include <cstdint>

// Unicode 17.0 character properties from the table that tools/unicode-tables/generate.mjs writes
// (unicode_data.cpp). ICU in Debian is Unicode 15, so the word counter and the token rules read
// these instead.
namespace orvale::ingest::unicode {

// UAX #29 Word_Break values; the numbers are the table's.
enum class WordBreak : std::uint8_t {
  Other, CR, LF, Newline, Extend, ZWJ, Regional_Indicator, Format, Katakana, Hebrew_Letter, ALetter,
  Single_Quote, Double_Quote, MidNumLet, MidLetter, MidNum, Numeric, ExtendNumLet, WSegSpace,
};

namespace detail {
inline constexpr int kBlockShift = 7;
extern const std::uint16_t kStage1[];
extern const std::uint16_t kStage2[];

inline constexpr std::uint16_t kWordBreakMask = 0x1F;
inline constexpr std::uint16_t kExtendedPictographic = 1u << 5;
inline constexpr std::uint16_t kAlphabetic = 1u << 6;
inline constexpr std::uint16_t kMark = 1u << 7;          // General_Category M
inline constexpr std::uint16_t kNumber = 1u << 8;        // General_Category N
inline constexpr std::uint16_t kLetter = 1u << 9;        // General_Category L
inline constexpr std::uint16_t kDecimalNumber = 1u << 10;  // General_Category Nd
inline constexpr std::uint16_t kWhiteSpace = 1u << 11;
inline constexpr std::uint16_t kWordChar = 1u << 12;     // Alphabetic and not M, or N
}  // namespace detail

// All properties of one code point packed in 16 bits; anything above U+10FFFF has none.
inline std::uint16_t properties(char32_t cp) noexcept {
  if (cp < 0x80) return detail::kStage2[cp];  // ASCII is the table's first block
  if (cp > 0x10FFFF) return 0;
  constexpr unsigned mask = (1u << detail::kBlockShift) - 1;
  return detail::kStage2[(static_cast<unsigned>(detail::kStage1[cp >> detail::kBlockShift]) << detail::kBlockShift) |
                         (cp & mask)];
}

inline WordBreak word_break(char32_t cp) noexcept {
  return static_cast<WordBreak>(properties(cp) & detail::kWordBreakMask);
}
inline bool is_extended_pictographic(char32_t cp) noexcept {
  return properties(cp) & detail::kExtendedPictographic;
}
inline bool is_alphabetic(char32_t cp) noexcept { return properties(cp) & detail::kAlphabetic; }
inline bool is_mark(char32_t cp) noexcept { return properties(cp) & detail::kMark; }
inline bool is_number(char32_t cp) noexcept { return properties(cp) & detail::kNumber; }
inline bool is_letter(char32_t cp) noexcept { return properties(cp) & detail::kLetter; }
inline bool is_decimal_number(char32_t cp) noexcept { return properties(cp) & detail::kDecimalNumber; }
inline bool is_white_space(char32_t cp) noexcept { return properties(cp) & detail::kWhiteSpace; }
// The word counter's test: Alphabetic and not a mark, or a number.
inline bool is_word_char(char32_t cp) noexcept { return properties(cp) & detail::kWordChar; }

}  // namespace orvale::ingest::unicode
