// orvale-dev redact [--region R] [--notes NOTES.json] [FILE]: the redacted text (stdin or FILE) and
// its hits, {"text": ..., "hits": [{"kind", "original", "placeholder", "note"}]}; NOTES.json is an
// object of link -> note. The region defaults to US.
// orvale-dev describe-url URL: {"redacted": whether the link carries a token, "description": ...}.
#include <iostream>

#include "orvale-ingest/json/value.hpp"
#include "orvale-ingest/json/writer.hpp"
#include "orvale-ingest/redact/redact.hpp"
#include "orvale-ingest/redact/url.hpp"
#include "verbs.hpp"

namespace orvale::dev {
namespace {

// Flags and the optional FILE may come in any order. A second positional word, an unknown word
// starting with "--", or a --region or --notes given as the last word with no value all reach
// usage_error, which gives exit status 2.
int run_redact(Args args) {
  std::string_view region = "US";
  ingest::UrlNotes notes;
  std::optional<std::string_view> file;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // The i + 1 check makes a trailing "--region" or "--notes" skip this branch. It then lands in
    // the final else, because it starts with "--".
    if ((args[i] == "--region" || args[i] == "--notes") && i + 1 < args.size()) {
      if (args[i] == "--region") {
        region = args[++i];
        continue;
      }
      // An unreadable notes file ends the process with status 1 inside read_file. Text that is not
      // JSON, or JSON that is not an object, fails here with status 1.
      const std::string bytes = read_file(args[++i]);
      auto document = ingest::json::parse_json_value_text(bytes);
      if (!document) return fail(document.error().text());
      const auto* object = document->as_object();
      if (object == nullptr) return fail("the notes are not a JSON object");
      for (const auto& [link, note] : *object) {
        // The first non-string note stops the whole verb with status 1. No redaction is done, even
        // if earlier links were already added.
        if (note.as_string() == nullptr) return fail("the note of " + std::string(link) + " is not a string");
        notes.emplace(std::string(link), std::string(*note.as_string()));
      }
    } else if (!file && !args[i].starts_with("--")) {
      file = args[i];
    } else {
      return usage_error("redact");
    }
  }
  const std::string text = file ? read_file(*file) : read_stdin();
  const ingest::RedactedText redacted = ingest::redact_text(text, region, notes);
  std::string out;
  ingest::json::Writer w(out);
  w.begin_object();
  w.key("text");
  w.string(redacted.text);
  w.key("hits");
  w.begin_array();
  for (const ingest::RedactionHit& hit : redacted.hits) {
    w.begin_object();
    w.key("kind");
    w.string(ingest::redaction_kind_name(hit.kind));
    w.key("original");
    w.string(hit.original);
    w.key("placeholder");
    // The placeholder is derived from the hit by redaction_placeholder, not read from a stored
    // field.
    w.string(ingest::redaction_placeholder(hit));
    w.key("note");
    // A hit with no note is written as JSON null rather than an empty string, so "no note" stays
    // distinct.
    if (hit.note) {
      w.string(*hit.note);
    } else {
      w.null();
    }
    w.end_object();
  }
  w.end_array();
  w.end_object();
  std::cout << out << '\n';
  return 0;
}

int run_describe_url(Args args) {
  if (args.size() != 1) return usage_error("describe-url");
  // Only the prefix that url_link_length measures is checked and described. Any trailing text
  // after the link in the argument is ignored.
  const std::string_view link = args[0].substr(0, ingest::url_link_length(args[0]));
  std::string out;
  ingest::json::Writer w(out);
  w.begin_object();
  w.key("redacted");
  w.boolean(ingest::url_has_token(link));
  w.key("description");
  w.string(ingest::describe_url(link));
  w.end_object();
  std::cout << out << '\n';
  return 0;
}

// The bool exists so that both register_verb calls run during static initialization. The && means
// describe-url is registered only if registering redact returned true.
const bool registered =
    register_verb({"redact", "redact [--region R] [--notes NOTES.json] [FILE]   (text on stdin without FILE)", run_redact}) &&
    register_verb({"describe-url", "describe-url URL", run_describe_url});

}  // namespace
}  // namespace orvale::dev
