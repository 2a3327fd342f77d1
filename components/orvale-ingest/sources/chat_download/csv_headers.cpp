#include "orvale-ingest/sources/chat_download/csv_headers.hpp"

#include "orvale-ingest/text/white_space.hpp"

namespace orvale::ingest {

std::vector<std::string> normalize_csv_headers(const std::vector<std::string>& headers) {
  std::vector<std::string> out;
  out.reserve(headers.size());
  for (const auto& h : headers) {
    std::string cell(trim_white_space(h));
    for (char& c : cell) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    out.push_back(std::move(cell));
  }
  return out;
}

}  // namespace orvale::ingest
