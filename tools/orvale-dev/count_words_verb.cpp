// orvale-dev count-words [FILE]: the Unicode word count of a text (stdin or FILE).
#include <iostream>

#include "orvale-ingest/text/word_count.hpp"
#include "verbs.hpp"

namespace orvale::dev {
namespace {

int run_count_words(Args args) {
  if (args.size() > 1) return usage_error("count-words");
  const std::string text = args.empty() ? read_stdin() : read_file(args[0]);
  std::cout << "{\"words\":" << ingest::count_text_words(text) << "}\n";
  return 0;
}

const bool registered =
    register_verb({"count-words", "count-words [FILE]   (text on stdin without FILE)", run_count_words});

}  // namespace
}  // namespace orvale::dev
