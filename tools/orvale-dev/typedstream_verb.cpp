// orvale-dev typedstream FILE: the message text and voice transcript of one attributedBody blob.
#include <iostream>

#include "orvale-ingest/json/writer.hpp"
#include "orvale-ingest/sources/imessage/typedstream.hpp"
#include "verbs.hpp"

namespace orvale::dev {
namespace {

// An absent value is written as JSON null.
void write_optional(ingest::json::Writer& w, const std::optional<std::string>& text) {
  if (text) {
    w.string(*text);
  } else {
    w.null();
  }
}

int run_typedstream(Args args) {
  if (args.size() != 1) return usage_error("typedstream");
  // An unreadable file ends the process with status 1 inside read_file.
  const auto blob = read_file(args[0]);
  std::string out;
  ingest::json::Writer w(out);
  w.begin_object();
  w.key("text");
  // Text and transcript are extracted separately from the same blob, so either one can be null
  // without the other.
  write_optional(w, ingest::attributed_body_text(blob));
  w.key("transcript");
  write_optional(w, ingest::typedstream_audio_transcription(blob));
  w.end_object();
  std::cout << out << '\n';
  return 0;
}

const bool registered = register_verb({"typedstream", "typedstream FILE", run_typedstream});

}  // namespace
}  // namespace orvale::dev
