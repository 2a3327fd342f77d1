/*
 * Declares SHA-256 as raw bytes and as text.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvale::ingest {

// The 32 raw digest bytes.
std::array<std::uint8_t, 32> sha256(std::string_view bytes);
// 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view bytes);

}  // namespace orvale::ingest
