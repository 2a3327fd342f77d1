#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace orvale::ingest {

// The normalisation every imported message text goes through: CR LF and lone CR become LF,
// U+FFFC and U+200E are dropped, the text is put in NFC, and a text of more than 20,000 code
// points keeps its first 20,000 without the White_Space they end with. Callers that trim do so
// after it. Never fails.
std::string normalize_text(std::string_view text);

// The cleaned form of a name the user typed for a person: control characters dropped, trimmed,
// NFC, at most 100 code points, trimmed again. Nothing when the result is empty, holds "@" or
// holds more than six numeric characters (General_Category Number: digits of any script,
// superscripts, fractions).
std::optional<std::string> clean_person_name(std::string_view typed);

}  // namespace orvale::ingest
