#include "orvale-ingest/timeline/lexicon_tokens.hpp"

namespace orvale::ingest {

// Copies each token's lower-cased text and run start into parallel vectors, since the scanner's
// views end at the next token.
LexiconTokens tokenize_words(std::string_view text) {
  LexiconTokens tokens;
  scan_lexicon_tokens(
      text,
      [&](const ScannedToken& t) {
        tokens.texts.emplace_back(t.lower);
        tokens.starts.push_back(t.run_start);
      },
      [](char32_t, std::size_t) {});
  return tokens;
}

}  // namespace orvale::ingest
