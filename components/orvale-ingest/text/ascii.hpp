#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Small transformations of text by its ASCII characters and of bytes to and from hexadecimal.
namespace orvale::ingest {

// "A" to "Z" and "a" to "z".
constexpr bool is_ascii_letter(char c) noexcept { return static_cast<unsigned char>((c | 0x20) - 'a') < 26; }

// "0" to "9".
constexpr bool is_ascii_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// The ASCII letter lowered; any other byte unchanged.
constexpr char ascii_lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// Whether `text` starts with `lower_prefix` (written in lower case), the ASCII letters of `text` in
// either case: how a media type's family ("image/", "audio/") is told.
bool starts_with_ascii_lower(std::string_view text, std::string_view lower_prefix) noexcept;

// Only the ASCII letters and digits, letters lowered: "Created At" gives "createdat".
std::string fold_ascii_alnum(std::string_view text);

// Only the characters "0" to "9" (digits of other scripts are dropped).
std::string ascii_digits_only(std::string_view text);

// The longest run of "0" to "9" at the start (empty when the text starts with anything else).
std::string leading_digits(std::string_view text);

// The ASCII letters lowered, every other byte unchanged.
std::string lower_ascii(std::string_view text);

// Each byte as two lower-case hexadecimal digits, high nibble first.
std::string hex_lower(std::string_view bytes);

// Digit values (0-15) taken in groups of `group_size`: each group gives one byte, its first value
// the high nibble, its second the low nibble (0 when the group has one value).
std::string hex_digits_to_bytes(std::span<const std::uint8_t> digits, std::size_t group_size);

// Every UTF-8 byte except ASCII letters, digits and "-", ".", "_", "~" as "%" and two upper-case
// hexadecimal digits.
std::string percent_encode(std::string_view text);

// The bytes without 0x09, 0x0A, 0x0C, 0x0D and 0x20 (0x0B stays).
std::string strip_ascii_white_space(std::string_view bytes);

// The value (0-15) of every hexadecimal digit byte, other bytes skipped.
std::vector<std::uint8_t> hex_digit_values(std::string_view bytes);

// Without any "'" and "\"" at both ends.
std::string_view trim_quotes(std::string_view text) noexcept;

}  // namespace orvale::ingest
