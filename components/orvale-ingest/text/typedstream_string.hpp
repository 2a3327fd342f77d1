#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvale::ingest {

// The length-prefixed string of a typedstream archive that begins at `position` of `buffer`: one
// length byte (0x00-0x7F the length itself, 0x81 a 16-bit and 0x82 a 32-bit little-endian length
// after it) and then the bytes, decoded as UTF-8 with invalid sequences replaced. Nothing when the
// position lies outside the buffer, the first byte has no length form, or the length or the bytes
// run past the end.
std::optional<std::string> read_typedstream_string(std::string_view buffer, std::size_t position);

}  // namespace orvale::ingest
