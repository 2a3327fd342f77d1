// orvale-dev request-input [--record NAME]: reads one command argument on stdin, as the command
// layer hands it over (a parsed value, a repeated key keeping its last value), and writes the
// record's canonical compact JSON, or the reader's error text.
#include <iostream>
#include <map>

#include "orvale-ingest/json/value_reader.hpp"
#include "orvale-ingest/request/request_input.hpp"
#include "orvale-ingest/sources/journal/journal_entry.hpp"
#include "verbs.hpp"

namespace orvale::dev {
namespace {

template <class T> int canonical(const ingest::json::JsonValue& value) {
  auto record = ingest::json::from_value<T>(value);
  if (!record) return fail(record.error().text());
  std::cout << ingest::json::to_json(*record);
  return 0;
}

// A request input also says whether its context holds for its analysis type.
int request_input(const ingest::json::JsonValue& value) {
  auto input = ingest::json::from_value<ingest::RequestInput>(value);
  if (!input) return fail(input.error().text());
  std::cout << R"({"context_valid":)" << (ingest::context_is_valid(input->context, input->analysis_type) ? "true" : "false")
            << R"(,"input":)" << ingest::json::to_json(*input) << "}";
  return 0;
}

using Reader = int (*)(const ingest::json::JsonValue&);

const std::map<std::string_view, Reader>& records() {
  static const std::map<std::string_view, Reader> table{
      {"request-input", request_input},
      {"selection", canonical<ingest::Selection>},
      {"analysis-context", canonical<ingest::AnalysisContext>},
      {"journal-entry", canonical<ingest::JournalEntry>},
      {"entry-date", canonical<ingest::EntryDate>},
  };
  return table;
}

int run_request_input(Args args) {
  std::string_view name = "request-input";
  if (args.size() == 2 && args[0] == "--record") {
    name = args[1];
  } else if (!args.empty()) {
    return usage_error("request-input");
  }
  const auto it = records().find(name);
  if (it == records().end()) return usage_error("request-input");
  auto doc = ingest::json::parse_json_value_text(read_stdin());
  if (!doc) return fail(doc.error().text());
  return it->second(doc->root());
}

const bool registered = register_verb(
    {"request-input",
     "request-input [--record NAME] < in.json   (NAME: request-input, selection, analysis-context, journal-entry, entry-date)",
     run_request_input});

}  // namespace
}  // namespace orvale::dev
