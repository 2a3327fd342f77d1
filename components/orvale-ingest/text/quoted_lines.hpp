#pragma once
#include <string>
#include <vector>

namespace orvale::ingest {

// Keeps the lines that are empty or do not start with ">" (a line with spaces before its ">" stays).
void drop_quoted_lines(std::vector<std::string>& lines);

}  // namespace orvale::ingest
