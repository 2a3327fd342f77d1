#pragma once
#include <optional>
#include <string>
#include <string_view>

// Standard base64 (RFC 4648 alphabet with "+" and "/"), strictly: no white space, no stray "=",
// and the bits that the last character carries beyond the data must be zero, so that every byte
// string has exactly one accepted form of each kind.
namespace orvale::ingest {

// Padded to a multiple of four characters with one or two "=".
std::optional<std::string> decode_base64_padded(std::string_view text);

// Without any "=" (a length of 4n + 1 characters is never valid).
std::optional<std::string> decode_base64_unpadded(std::string_view text);

}  // namespace orvale::ingest
