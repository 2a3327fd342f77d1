#pragma once
#include <cstdint>
#include <span>

namespace orvale::ingest {

// Fills `out` from the operating system's cryptographic random source; false when it cannot.
bool fill_random(std::span<std::uint8_t> out) noexcept;

}  // namespace orvale::ingest
