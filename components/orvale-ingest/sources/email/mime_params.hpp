#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orvale::ingest {

// The parameters of a header value, from its pieces after the first ";": per piece holding "=", the
// name before the first "=" trimmed and lowered in ASCII, the value trimmed and stripped of the
// double quotes at both ends; a later piece with the same name wins.
std::map<std::string, std::string> mime_params(const std::vector<std::string_view>& pieces);

}  // namespace orvale::ingest
