/*
 * Removes quoted lines from a vector in place and keeps the order of the rest.
 */
#include "orvale-ingest/text/quoted_lines.hpp"

namespace orvale::ingest {

void drop_quoted_lines(std::vector<std::string>& lines) {
  std::erase_if(lines, [](const std::string& line) { return !line.empty() && line.front() == '>'; });
}

}  // namespace orvale::ingest
