/*
 * Counts words in two ways: as UAX #29 segments that hold a word character, found by walking a
 * word_break::Scanner, or as maximal runs of non-white-space code points.
 */
#include "orvale-ingest/text/word_count.hpp"

#include "orvale-ingest/text/unicode_properties.hpp"
#include "orvale-ingest/text/utf8.hpp"
#include "orvale-ingest/text/word_segments.hpp"

namespace orvale::ingest {

std::uint64_t count_text_words(std::string_view text) noexcept {
  std::uint64_t words = 0;
  bool segment_has_word = false;
  word_break::Scanner scanner(text);
  word_break::Step step{};
  while (scanner.next(step)) {
    if (step.boundary_before) {
      // A boundary closes the segment before it, which adds one only if it held a word character;
      // the boundary at the first step adds 0 because nothing is open yet.
      words += segment_has_word;
      segment_has_word = false;
    }
    segment_has_word |= (step.props & unicode::detail::kWordChar) != 0;
    // Skipped letters get no step of their own, so a nonzero count is what marks the segment as
    // holding a word.
    segment_has_word |= scanner.skip_letter_run() > 0;  // letters are word characters
  }
  // The last segment has no boundary after it, so it is counted here.
  return words + segment_has_word;
}

std::uint64_t count_white_space_words(std::string_view text) noexcept {
  std::uint64_t words = 0;
  bool in_word = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto cp = utf8::decode_at(text, pos);
    const bool space = unicode::is_white_space(cp.value);
    // A word starts at each non-space that follows a space or the start: " a  b" gives 2.
    words += !space && !in_word;
    in_word = !space;
    pos += cp.length;
  }
  return words;
}

}  // namespace orvale::ingest
