#pragma once
#include <string>
#include <string_view>

// Unicode services on UTF-8 text: trimming by White_Space, NFC and full lower-casing (ICU).
namespace orvale::ingest::unicode {

// Without the Unicode White_Space at the start, the end or both ends.
std::string_view trim_start(std::string_view text) noexcept;
std::string_view trim_end(std::string_view text) noexcept;
std::string_view trim(std::string_view text) noexcept;
bool is_blank(std::string_view text) noexcept;  // nothing but White_Space

// Canonical composition (NFC). Ill-formed UTF-8 reads as U+FFFD.
std::string to_nfc(std::string_view text);

// Full lower-casing (SpecialCasing included, no locale tailoring).
std::string to_lower(std::string_view text);

}  // namespace orvale::ingest::unicode
