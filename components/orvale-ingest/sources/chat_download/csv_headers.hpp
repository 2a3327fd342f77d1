#pragma once
#include <string>
#include <vector>

namespace orvale::ingest {

// Header cells of a download's CSV file made comparable: trimmed, ASCII letters lowered.
std::vector<std::string> normalize_csv_headers(const std::vector<std::string>& headers);

}  // namespace orvale::ingest
