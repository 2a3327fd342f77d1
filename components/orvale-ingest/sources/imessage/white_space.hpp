#pragma once
#include <string_view>

namespace orvale::ingest::imessage {

// Trims Unicode White_Space from both ends of UTF-8 text.
std::string_view trim_white_space(std::string_view text) noexcept;

}  // namespace orvale::ingest::imessage
