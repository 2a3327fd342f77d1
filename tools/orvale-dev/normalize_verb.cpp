// orvale-dev normalize [FILE]: the message-text normalisation of a text (stdin or FILE), as a JSON
// string.
#include <iostream>

#include "orvale-ingest/json/writer.hpp"
#include "orvale-ingest/text/normalize.hpp"
#include "verbs.hpp"

namespace orvale::dev {
namespace {

int run_normalize(Args args) {
  if (args.size() > 1) return usage_error("normalize");
  const std::string text = args.empty() ? read_stdin() : read_file(args[0]);
  std::string out;
  ingest::json::append_json_string(out, ingest::normalize_text(text));
  std::cout << out << '\n';
  return 0;
}

const bool registered = register_verb({"normalize", "normalize [FILE]   (text on stdin without FILE)", run_normalize});

}  // namespace
}  // namespace orvale::dev
