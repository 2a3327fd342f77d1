#pragma once
#include <cstdint>
#include <string_view>

namespace orvale::ingest {

// The name a tapback of `type` (2000 to 2999) is counted under; types without their own name are
// "unlisted", never dropped.
std::string_view reaction_name(std::int64_t type) noexcept;

}  // namespace orvale::ingest
