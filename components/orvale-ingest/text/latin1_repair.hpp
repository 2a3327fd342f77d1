#pragma once
#include <string>
#include <string_view>

namespace orvale::ingest {

// One byte per character, the low 8 bits of its code point; repairs text decoded in the wrong
// character set when the result is read as UTF-8.
std::string chars_to_low_bytes(std::string_view text);

}  // namespace orvale::ingest
