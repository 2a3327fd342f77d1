#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace orvale::ingest {

// One byte per character, the low 8 bits of its code point; repairs text decoded in the wrong
// character set when the result is read as UTF-8.
std::string chars_to_low_bytes(std::string_view text);

// UTF-8 text that was read as Latin-1 and written out again ("MÃ¼ller" for "Müller"), taken back:
// when every character lies in U+0000-U+00FF, at least one above U+007F, and the characters' codes
// as bytes are valid UTF-8, those bytes. Nothing in every other case (the text stands as it is).
std::optional<std::string> latin1_repair(std::string_view text);

}  // namespace orvale::ingest
