#pragma once
// The attachment links of a LinkedIn, X or Discord message and what they make of it.
#include <string_view>
#include <vector>

namespace orvale::ingest {

// The pieces of `text` between runs of Unicode white space (and of "," when `commas` is set),
// empty pieces dropped.
std::vector<std::string_view> split_link_list(std::string_view text, bool commas);

// Whether some link names an image file (the part before its first "?").
bool any_image_link(const std::vector<std::string_view>& links);

}  // namespace orvale::ingest
