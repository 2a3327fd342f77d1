/*
 * Splits a phrase at each space and strips one trailing "*" from each piece as its prefix flag; an
 * empty phrase yields one empty plain piece.
 */
#include "orvale-ingest/timeline/lexicon_pattern.hpp"

namespace orvale::ingest {

std::vector<PatternPiece> lexicon_pattern_pieces(std::string_view phrase) {
  std::vector<PatternPiece> pieces;
  for (;;) {
    const std::size_t space = phrase.find(' ');
    std::string_view piece = phrase.substr(0, space);
    const bool prefix = piece.ends_with('*');
    if (prefix) piece.remove_suffix(1);
    pieces.push_back({std::string(piece), prefix});
    if (space == std::string_view::npos) break;
    phrase.remove_prefix(space + 1);
  }
  return pieces;
}

}  // namespace orvale::ingest
