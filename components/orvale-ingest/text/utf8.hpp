#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace orvale::ingest::utf8 {

// True when `bytes` is well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool is_valid(std::string_view bytes) noexcept;

// Length of the longest well-formed prefix of `bytes`.
std::size_t valid_prefix_length(std::string_view bytes) noexcept;

// Decodes lossily: each maximal invalid subpart becomes one U+FFFD, the rest is copied.
std::string to_valid_lossy(std::string_view bytes);

// Appends the UTF-8 form of `code_point` (a Unicode scalar value).
void append(std::string& out, char32_t code_point);

}  // namespace orvale::ingest::utf8
