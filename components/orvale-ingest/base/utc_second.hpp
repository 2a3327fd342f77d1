#pragma once
#include <cstdint>

namespace orvale::ingest {

// Whole seconds since the Unix epoch, UTC.
using UtcSecond = std::int64_t;

}  // namespace orvale::ingest
