#pragma once
#include <optional>
#include <string_view>

#include "orvale-ingest/model/message.hpp"
#include "orvale-ingest/time/time_zone.hpp"

namespace orvale::ingest {

// An RFC 2822 date-time ("Tue, 1 Jul 2003 10:52:37 +0200"), anything from the first "(" on
// ignored. The zone written in the text applies: a numeric offset, UT/GMT and the North American
// names, a military letter read as +0000. Two-digit years 00-49 are 20xx and 50-99 19xx, three-digit
// years count from 1900. A day of the week that contradicts the date fails.
std::optional<UtcSecond> parse_email_date(std::string_view text);

// A "Sent:" time as mail programs print it when a message is copied, read in `zone`:
// "Monday, March 4, 2024 3:15 PM", "Monday, March 4, 2024 at 3:15 PM", "Mon, Mar 4, 2024 3:15 PM",
// "4 March 2024 15:15" or "2024-03-04 15:15"; the whole text must match one of them.
std::optional<UtcSecond> parse_pasted_sent_time(std::string_view text, const TimeZone& zone);

}  // namespace orvale::ingest
