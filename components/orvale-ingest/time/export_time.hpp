#pragma once
// Timestamps of exported data: read from the texts that chat-service downloads write, and written
// as UTC text for the analysis request, the search and the journal readers.
#include <optional>
#include <string>
#include <string_view>

#include "orvale-ingest/base/utc_second.hpp"

namespace orvale::ingest {

// The instants that timestamps may name: -9999-01-02T01:59:59Z to 9999-12-30T22:00:00Z, so that
// every one of them is a valid reading at any UTC offset of up to a day.
inline constexpr UtcSecond kEarliestTimestamp = -377705023201;
inline constexpr UtcSecond kLatestTimestamp = 253402207200;

// An RFC 3339 timestamp with "Z" or a numeric offset ("T", "t" or a space between date and time,
// optional fractional seconds, dropped; an optional bracketed zone annotation after the offset), or
// "YYYY-MM-DD HH:MM:SS" read as UTC with any number of trailing " UTC". White space around the text
// is ignored. None for anything else, for a date or time that does not exist, and outside the
// timestamp range.
std::optional<UtcSecond> parse_export_time(std::string_view text);

// Only the first form above: an RFC 3339 timestamp that names its offset ("Z" or numeric). White
// space around the text is ignored.
std::optional<UtcSecond> parse_rfc3339_time(std::string_view text);

// "YYYY-MM-DDTHH:MM:SSZ" in UTC; "0000-01-01T00:00:00Z" outside the timestamp range.
std::string format_utc_seconds(UtcSecond at);

}  // namespace orvale::ingest
