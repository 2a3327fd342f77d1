/*
 * Makes CSV header cells comparable: each cell is trimmed and its ASCII letters lowered, one
 * output per input cell, in the same order.
 */
#include "orvale-ingest/sources/chat_download/csv_headers.hpp"

#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/unicode.hpp"

namespace orvale::ingest {

std::vector<std::string> normalize_csv_headers(const std::vector<std::string>& headers) {
  std::vector<std::string> out;
  out.reserve(headers.size());
  for (const auto& h : headers) out.push_back(lower_ascii(unicode::trim(h)));
  return out;
}

}  // namespace orvale::ingest
