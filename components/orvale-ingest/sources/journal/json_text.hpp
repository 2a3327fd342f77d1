#pragma once
// Texts taken from the values of imported JSON documents.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/json/value.hpp"

namespace orvale::ingest {

// A number as the record readers show it: an integer as written, any other number in the shortest
// decimal form that reads back as the same value ("2.5", "4.0", "1e21", "1.5e-7").
std::string json_number_text(const json::JsonNumber& number);

// The member `key` of an object (exact key) as text: a string unchanged, a number as
// `json_number_text`; none for anything else or when `value` is no object or lacks the key.
std::optional<std::string> json_field_as_text(const json::JsonValue& value, std::string_view key);

// The text of a JSON value, `depth` 0 at the value first given: a string cleaned
// (`clean_text_value`); below depth 3, the texts of an array's elements (`array_element_texts`)
// joined by line feeds, and of an object the first non-blank text among its members under a text key
// (`text_members_in_order`); the empty text for anything else.
std::string json_value_to_text(const json::JsonValue& value, std::size_t depth);

// The members of an object whose folded key is a text key, by the key's place in the text-key list;
// members of one place keep their key order (Text before text). The others take no part.
std::vector<const json::JsonValue*> text_members_in_order(const json::JsonValue::Object& members);

// The texts of an array's elements at `depth` + 1, in order, blank ones left out and the others
// kept as they are.
std::vector<std::string> array_element_texts(const json::JsonValue::Array& elements, std::size_t depth);

// A cell holding a JSON array or object gives that value's text when it is not blank; every other
// cell gives its cleaned text.
std::string text_or_embedded_json(std::string_view text);

}  // namespace orvale::ingest
