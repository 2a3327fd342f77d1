#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orvale::ingest {

// One token of a word-list phrase: its text, and whether it matches any word it begins (written
// with a trailing "*").
struct PatternPiece {
  std::string text;
  bool prefix = false;
  bool operator==(const PatternPiece&) const = default;
};

// The tokens of a phrase (its leading "^" already removed), cut at every space; two spaces in a row
// give an empty token between them.
std::vector<PatternPiece> lexicon_pattern_pieces(std::string_view phrase);

}  // namespace orvale::ingest
