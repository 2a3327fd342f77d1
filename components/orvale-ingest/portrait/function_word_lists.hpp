#pragma once
// The portrait statistics' narrow view of the lexicons contract: only the names of the lists
// behind the function-word measures, which they look up among the message signals' totals.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/json/error.hpp"

namespace orvale::ingest::portrait {

struct Measures {
  std::map<std::string, std::vector<std::string>> function_words;
};

struct Lexicons {
  Measures measures;
};

json::Result<Lexicons> parse_portrait_lexicons(std::string_view text);

// The list names of every function-word measure, in measure-name order, then sorted by bytes;
// repeats kept.
std::vector<std::string> function_word_lists_of(const Lexicons& lexicons);

}  // namespace orvale::ingest::portrait

namespace orvale::ingest {

// The function-word list names of the built-in contract, read on the first call; a contract that
// does not read stops the program.
const std::vector<std::string>& portrait_function_word_lists();

}  // namespace orvale::ingest
