#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace orvale::ingest {

// Text from bytes labelled with a MIME charset. The Latin-1 family ("latin1", "cp1252",
// "us-ascii", "iso8859-1", "iso-8859-1", "windows-1252", after trimming and ASCII lower-casing)
// reads as windows-1252; UTF-8, a missing label and a label no converter knows read as lossy
// UTF-8; any other label that ICU knows (iso-8859-2, koi8-r, shift_jis, gb2312, …) goes through
// its converter, bytes it cannot map becoming U+FFFD. Never fails.
std::string decode_with_charset(std::string_view bytes, std::optional<std::string_view> label);

}  // namespace orvale::ingest
