#pragma once
#include <string>
#include <string_view>
#include <vector>

// Address texts: phone numbers as typed and e-mail addresses inside header values.
namespace orvale::ingest {

// Without every space, "(", ")", "-", ".", U+00A0 and U+202F; everything else ("+", "/",
// letters) kept in order. "+44 (0)20 7946-0000" gives "+4402079460000".
std::string strip_phone_separators(std::string_view text);

// The pieces of a header value, cut at White_Space and ",", with "<" and ">" removed from both
// ends, that hold an "@", in order.
std::vector<std::string> email_like_tokens(std::string_view text);

}  // namespace orvale::ingest
