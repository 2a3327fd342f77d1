#pragma once
// Hexadecimal strings of PDF content, as the character maps write them.
#include <string>
#include <string_view>
#include <vector>

namespace orvale::ingest {

// The byte strings written between "<" and ">" after the first "<" of a line: each piece after a
// "<" that holds a ">" gives the bytes of the hexadecimal digits before that ">" (other characters
// skipped; a lone last digit is the high half of a last byte). "1 beginbfchar <0041> <00420043>"
// gives 00 41 and 00 42 00 43.
std::vector<std::string> angle_hex_strings(std::string_view text);

}  // namespace orvale::ingest
