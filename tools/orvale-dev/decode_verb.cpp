// orvale-dev decode FILE: the file's bytes decoded by the import rule (UTF-16 with a byte-order
// mark, else UTF-8, else windows-1252), as the document text's JSON.
#include <iostream>

#include "orvale-ingest/json/writer.hpp"
#include "orvale-ingest/model/vocab.hpp"
#include "orvale-ingest/text/document_text.hpp"
#include "verbs.hpp"

namespace orvale::dev {
namespace {

int run_decode(Args args) {
  if (args.size() != 1) return usage_error("decode");
  const ingest::DocumentText doc = ingest::decode_text_file_bytes(read_file(args[0]));
  std::string out;
  ingest::json::Writer w(out);
  w.begin_object();
  w.key("kind");
  w.string(ingest::json::name_of(doc.kind));
  w.key("text");
  w.string(doc.text);
  w.end_object();
  std::cout << out << '\n';
  return 0;
}

const bool registered = register_verb({"decode", "decode FILE", run_decode});

}  // namespace
}  // namespace orvale::dev
