#pragma once
#include <string>
#include <string_view>

namespace orvale::ingest {

// The sender's own words of an e-mail body: the quoted history (from an "On … wrote:" attribution,
// an "Original Message" marker or a "From:"/"Sent:" reply header on), lines quoted with ">", the
// signature after "-- " and a legal trailer are dropped; the rest is normalised and trimmed.
// Never fails.
std::string strip_quoted_reply(std::string_view body);

}  // namespace orvale::ingest
