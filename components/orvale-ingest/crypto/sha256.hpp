#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvale::ingest {

std::array<std::uint8_t, 32> sha256(std::string_view bytes);
// 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view bytes);
std::string to_lower_hex(const std::uint8_t* bytes, std::size_t size);

}  // namespace orvale::ingest
