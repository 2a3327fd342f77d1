#pragma once
// Phone numbers in redacted text: which digit groups are a phone number for the user's region.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/redact/rules.hpp"

namespace orvale::ingest {

// One region of the built-in phone length table.
struct PhonePlan {
  std::vector<std::uint32_t> lengths;            // national number lengths, in digits
  std::optional<std::string> national_prefix;    // the trunk prefix dialled inside the region
};

using PhoneLengths = std::map<std::string, PhonePlan, std::less<>>;

// The table's regions from its JSON text; nothing when the text is not a well-formed table.
std::optional<PhoneLengths> parse_phone_lengths(std::string_view json_text);

// The built-in table (contracts/redact/phone-lengths.json), parsed once on first use; a table that
// does not parse stops the program with "phone-lengths.json parses".
const PhoneLengths& phone_lengths();

// Whether a run of digit groups is a phone number when read in `region`: 10 to 15 digits always; 8
// or 9 after a "+"; 7 written as three digits, a separator and four; otherwise by the region's
// national number lengths (any 7 to 9 digits for a region the table lacks).
bool phone_number_valid(std::string_view candidate, std::string_view region);

// The phone numbers inside one match of the phone pattern, found by cutting it at spaces into
// groups and trying the longest run of groups (below 16 digits) first.
void phone_spans(std::string_view stretch, std::size_t begin, std::size_t end, std::string_view region,
                 std::vector<RedactionMatch>& out);

}  // namespace orvale::ingest
