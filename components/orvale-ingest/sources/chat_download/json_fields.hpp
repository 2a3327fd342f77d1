#pragma once
// How the chat-download readers take texts and numbers out of a JSON export.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "orvale-ingest/json/value.hpp"

namespace orvale::ingest {

// The string of `value` (none for a missing value or any other type); views into the value.
std::optional<std::string_view> json_string(const json::JsonValue* value);
// The same, none also when the string is blank.
std::optional<std::string_view> json_non_blank_string(const json::JsonValue* value);
// An integer that fits a signed 64-bit value.
std::optional<std::int64_t> json_int64(const json::JsonValue* value);
// A text as every reader stores it: normalised, then trimmed.
std::string normalized_trimmed(std::string_view text);

}  // namespace orvale::ingest
