#pragma once
#include <string>
#include <string_view>

namespace orvale::ingest {

// Windows-1252 as the WHATWG Encoding Standard defines it: one character per byte, 0x80-0x9F by
// its table, the five bytes it leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) as the C1 controls
// of the same number, every other byte as the code point of the same number. Never fails.
std::string decode_windows_1252(std::string_view bytes);

// The character that one windows-1252 byte stands for.
char32_t windows_1252_char(unsigned char byte) noexcept;

}  // namespace orvale::ingest
