#pragma once
#include <string>
#include <string_view>

// Control characters and invisible marks that exports leave in text.
namespace orvale::ingest {

// U+200E LEFT-TO-RIGHT MARK in UTF-8.
inline constexpr std::string_view kLeftToRightMark = "\xE2\x80\x8E";

// Without U+0000 to U+001F and U+007F to U+009F (tabs and line breaks too).
std::string remove_control_chars(std::string_view text);

// Each of U+0000 to U+001F and U+007F to U+009F replaced by one space; the length in characters
// stays the same.
std::string controls_to_spaces(std::string_view text);

// Without the directional marks and embeddings U+200E, U+200F, U+202A to U+202E and U+2066 to
// U+2069.
std::string strip_bidi_marks(std::string_view text);

// Without U+200E (left-to-right mark) only.
std::string strip_lrm(std::string_view text);

// Without U+FFFC (object replacement character) only.
std::string strip_object_replacement(std::string_view text);

}  // namespace orvale::ingest
