#pragma once
#include <string>
#include <string_view>

namespace orvale::ingest::order {

// The full Unicode lower-case mapping, without locale tailoring (İ gives i and a combining dot).
std::string unicode_lower(std::string_view text);

}  // namespace orvale::ingest::order
