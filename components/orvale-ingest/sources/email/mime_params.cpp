/*
 * Turns the ";"-separated parameter pieces of a header value into a map from lowered name to
 * unquoted value.
 */
#include "orvale-ingest/sources/email/mime_params.hpp"

#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/unicode.hpp"

namespace orvale::ingest {

std::map<std::string, std::string> mime_params(const std::vector<std::string_view>& pieces) {
  std::map<std::string, std::string> params;
  for (const std::string_view piece : pieces) {
    const std::size_t eq = piece.find('=');
    if (eq == std::string_view::npos) continue;
    std::string name = lower_ascii(unicode::trim(piece.substr(0, eq)));
    std::string_view value = unicode::trim(piece.substr(eq + 1));
    while (value.starts_with('"')) value.remove_prefix(1);
    while (value.ends_with('"')) value.remove_suffix(1);
    params.insert_or_assign(std::move(name), std::string(value));
  }
  return params;
}

}  // namespace orvale::ingest
