// orvale-dev html2text FILE: the file decoded as an imported text file, then reduced from HTML to
// plain text, as a JSON string.
#include <iostream>

#include "orvale-ingest/json/writer.hpp"
#include "orvale-ingest/text/document_text.hpp"
#include "orvale-ingest/text/html.hpp"
#include "verbs.hpp"

namespace orvale::dev {
namespace {

int run_html2text(Args args) {
  if (args.size() != 1) return usage_error("html2text");
  const std::string html = ingest::decode_text_file_bytes(read_file(args[0])).text;
  std::string out;
  ingest::json::append_json_string(out, ingest::html_to_plain_text(html));
  std::cout << out << '\n';
  return 0;
}

const bool registered = register_verb({"html2text", "html2text FILE", run_html2text});

}  // namespace
}  // namespace orvale::dev
