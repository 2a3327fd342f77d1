/*
 * Splits a message text into trimmed sentence spans measured in code points. The text is first
 * decoded into a code-point array. One scan then ends a sentence at each line feed, and at each
 * run of terminators plus trailing closing marks that is followed by white space or the end of the
 * text. A lone full stop after a single ASCII letter or a listed abbreviation is skipped. Each
 * span is trimmed of white space and dropped if nothing is left.
 */
#include "orvale-ingest/signals/sentences.hpp"

#include <algorithm>
#include <array>

#include "orvale-ingest/text/unicode_properties.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {
namespace {

bool is_terminator(char32_t c) { return c == U'.' || c == U'!' || c == U'?' || c == U'\u2026'; }

bool is_closing_mark(char32_t c) {
  return c == U'"' || c == U'\'' || c == U')' || c == U']' || c == U'}' || c == U'\u2019' || c == U'\u201D';
}

bool is_ascii_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

// Words whose full stop never ends a sentence.
bool is_abbreviation(std::span<const char32_t> word) {
  // "e.g" and "i.e" lack their final dot because the word is taken only up to the full stop being
  // tested.
  static constexpr std::array<std::string_view, 14> kAbbreviations = {
      "mr", "ms", "dr", "st", "vs", "jr", "sr", "no", "mrs", "etc", "e.g", "i.e", "prof", "approx"};
  std::string lower;
  for (const char32_t c : word) {
    // Any non-ASCII code point rules out an abbreviation, so "café." still ends a sentence.
    if (c >= 0x80) return false;
    lower += static_cast<char>(c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c);
  }
  return std::find(kAbbreviations.begin(), kAbbreviations.end(), lower) != kAbbreviations.end();
}

}  // namespace

void push_trimmed_span(std::span<const char32_t> code_points, std::vector<SentenceSpan>& spans, std::size_t start,
                       std::size_t end) {
  while (start < end && unicode::is_white_space(code_points[start])) ++start;
  while (end > start && unicode::is_white_space(code_points[end - 1])) --end;
  if (start < end) spans.emplace_back(start, end);
}

std::vector<SentenceSpan> split_sentences(std::string_view text) {
  std::vector<char32_t> cps;
  // The byte count is an upper bound on the number of code points.
  cps.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const auto cp = utf8::decode_at(text, pos);
    cps.push_back(cp.value);
    pos += cp.length;
  }
  const std::size_t n = cps.size();
  std::vector<SentenceSpan> spans;
  std::size_t b = 0;
  std::size_t d = 0;
  while (d < n) {
    const char32_t c = cps[d];
    // A line feed always ends the current sentence, whatever precedes it.
    if (c == U'\n') {
      push_trimmed_span(cps, spans, b, d);
      b = d = d + 1;
      continue;
    }
    if (!is_terminator(c)) {
      ++d;
      continue;
    }
    // `i` ends up just past the run of terminators and `g` just past any closing marks after it;
    // the break test looks at the character at `g`.
    std::size_t i = d;
    while (i < n && is_terminator(cps[i])) ++i;
    std::size_t g = i;
    while (g < n && is_closing_mark(cps[g])) ++g;
    const bool followed_by_break = g == n || unicode::is_white_space(cps[g]);
    // Only a single full stop is tested for abbreviations; "..." or ".?" are never exempt.
    if (i - d == 1 && c == U'.') {
      std::size_t word_start = d;
      while (word_start > b && !unicode::is_white_space(cps[word_start - 1])) --word_start;
      const std::span<const char32_t> word(cps.data() + word_start, d - word_start);
      // For "J." the word is the one letter "J", so the scan moves past the stop without
      // splitting.
      if ((word.size() == 1 && is_ascii_letter(word[0])) || is_abbreviation(word)) {
        d = g;
        continue;
      }
    }
    // Without a following break, as in "3.50" or "ok.Bye", the scan goes on and no sentence ends.
    if (followed_by_break) {
      push_trimmed_span(cps, spans, b, g);
      b = g;
    }
    d = g;
  }
  // Whatever remains after the last break becomes the final sentence.
  push_trimmed_span(cps, spans, b, n);
  return spans;
}

}  // namespace orvale::ingest
