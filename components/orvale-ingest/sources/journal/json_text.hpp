#pragma once
// Texts taken from the values of imported JSON documents.
#include <optional>
#include <string>
#include <string_view>

#include "orvale-ingest/json/value.hpp"

namespace orvale::ingest {

// A number as the record readers show it: an integer as written, any other number in the shortest
// decimal form that reads back as the same value ("2.5", "4.0", "1e21", "1.5e-7").
std::string json_number_text(const json::JsonNumber& number);

// The member `key` of an object (exact key) as text: a string unchanged, a number as
// `json_number_text`; none for anything else or when `value` is no object or lacks the key.
std::optional<std::string> json_field_as_text(const json::JsonValue& value, std::string_view key);

}  // namespace orvale::ingest
