#pragma once
// Whether a message reads as English: the function words the lexicon finds in it, against its
// white-space-separated words.
#include <cstdint>
#include <string_view>

namespace orvale::ingest {

struct EnglishShare {
  std::uint64_t function_words = 0;  // the function-word lists' counts in the message signals, summed
  std::uint64_t words = 0;           // white-space-separated words
  bool english = false;              // function_words reach `coverage` times words (and words > 0)
};

// `coverage` is the portrait contract's share of function words an English message holds.
EnglishShare english_share(std::string_view text, double coverage);

}  // namespace orvale::ingest
