#pragma once
#include <cstdint>
#include <string_view>

namespace orvale::ingest {

// The number of words of a text: the segments between its UAX #29 word boundaries (Unicode 17.0)
// that hold a character that is Alphabetic and not a mark, or of General_Category Number. One pass,
// no allocation; an empty text gives 0.
std::uint64_t count_text_words(std::string_view text) noexcept;

// The number of maximal runs of characters without the White_Space property.
std::uint64_t count_white_space_words(std::string_view text) noexcept;

}  // namespace orvale::ingest
