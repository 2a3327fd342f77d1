#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace orvale::ingest {

// A signed 64-bit decimal integer written strictly: an optional "+" or "-", then one or more ASCII
// digits and nothing else (no spaces). Nothing on any other text or on overflow.
std::optional<std::int64_t> parse_strict_decimal(std::string_view text) noexcept;

}  // namespace orvale::ingest
