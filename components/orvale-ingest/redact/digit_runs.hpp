#pragma once
// Digits of a text as the redaction rules read them.
#include <cstdint>
#include <string_view>
#include <vector>

namespace orvale::ingest {

// The value of each ASCII digit of the text, in order (for the Luhn test); other characters skipped.
std::vector<std::uint32_t> digit_values(std::string_view text);

// Each run of ASCII digits as a decimal number, in order; a run too large for 32 bits gives
// 4,294,967,295.
std::vector<std::uint32_t> number_runs(std::string_view text);

}  // namespace orvale::ingest
