#pragma once
// The lexicon's token rule: a maximal run of ASCII letters, ASCII digits and apostrophes (U+0027,
// and U+2019 folded to it), with the apostrophes at its two ends removed, in ASCII lower case. No
// Unicode segmentation: every contract entry is written in this alphabet, so tokens compare with
// entry tokens byte for byte.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {

// One token as the scanner hands it over; the views last until the next token.
struct ScannedToken {
  std::string_view lower;    // ASCII-lower-cased
  std::string_view written;  // as written, both apostrophes as "'"
  std::size_t run_start;     // code-point index of the run's first code point (an apostrophe or not)
  std::size_t scope_start;   // code-point index of the run's first code point that is not an apostrophe
};

inline bool is_lexicon_apostrophe(char32_t c) noexcept { return c == U'\'' || c == U'\u2019'; }
inline bool is_lexicon_token_char(char32_t c) noexcept {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || is_lexicon_apostrophe(c);
}

// The one walk of the token rule. `on_token(const ScannedToken&)` is called as each token ends;
// `on_separator(char32_t, std::size_t index)` for every code point that is no token character,
// after the token it ends. Indexes count code points.
template <class OnToken, class OnSeparator>
void scan_lexicon_tokens(std::string_view text, OnToken&& on_token, OnSeparator&& on_separator) {
  std::string run;
  std::string lower;
  std::size_t run_start = 0;
  std::size_t index = 0;
  // Ends the current run: trims its apostrophes and hands over what is left.
  const auto push_lexicon_token = [&] {
    if (run.empty()) return;
    const std::size_t first = run.find_first_not_of('\'');
    if (first != std::string::npos) {
      const std::size_t last = run.find_last_not_of('\'');
      const std::string_view written(run.data() + first, last - first + 1);
      lower.assign(written);
      for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      }
      on_token(ScannedToken{lower, written, run_start, run_start + first});
    }
    run.clear();
  };
  for (std::size_t pos = 0; pos < text.size(); ++index) {
    const auto cp = utf8::decode_at(text, pos);
    pos += cp.length;
    if (is_lexicon_token_char(cp.value)) {
      if (run.empty()) run_start = index;
      run += is_lexicon_apostrophe(cp.value) ? '\'' : static_cast<char>(cp.value);
    } else {
      push_lexicon_token();
      on_separator(cp.value, index);
    }
  }
  push_lexicon_token();
}

struct LexiconTokens {
  std::vector<std::string> texts;   // lower-cased tokens in text order
  std::vector<std::size_t> starts;  // code-point index of each token's run
};

LexiconTokens tokenize_words(std::string_view text);

}  // namespace orvale::ingest
