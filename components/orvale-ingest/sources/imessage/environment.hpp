#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvale::ingest {

// Reads one environment variable, or nothing when it is not set. The Apple data and backup
// locations are found through it, so tests and tools can give their own.
using Environment = std::function<std::optional<std::string>(std::string_view name)>;

// The process's own environment.
Environment process_environment();

}  // namespace orvale::ingest
