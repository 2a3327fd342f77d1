/*
 * Splits text at a separator into views of the input, and trims owned strings in place; both leave
 * out the pieces that end up empty.
 */
#include "orvale-ingest/text/pieces.hpp"

#include "orvale-ingest/text/unicode.hpp"

namespace orvale::ingest {

std::vector<std::string_view> non_empty_pieces(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  // The <= still takes the tail after the last separator; start then becomes size + 1, which ends
  // the loop.
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

void trimmed_non_empty(std::vector<std::string>& pieces) {
  for (std::string& piece : pieces) {
    const std::string_view trimmed = unicode::trim(piece);
    if (trimmed.size() != piece.size()) piece = std::string(trimmed);
  }
  std::erase_if(pieces, [](const std::string& piece) { return piece.empty(); });
}

}  // namespace orvale::ingest
