#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvale::ingest {

using Sha256 = std::array<std::uint8_t, 32>;

Sha256 sha256(std::string_view bytes);

// The digest as 64 lower-case hexadecimal digits: how stored sources, recordings and saved chats
// are named after their exact bytes.
std::string sha256_hex(std::string_view bytes);

}  // namespace orvale::ingest
