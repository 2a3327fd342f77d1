// orvale-dev json RECORD: reads one record's JSON text on stdin and writes its canonical compact
// bytes, or the reader's exact error text.
#include <iostream>
#include <map>

#include "orvale-ingest/model/message.hpp"
#include "verbs.hpp"

namespace orvale::dev {
namespace {

template <class T> int canonical(const std::string& input) {
  auto value = ingest::json::from_json<T>(input);
  if (!value) return fail(value.error().text());
  std::cout << ingest::json::to_json(*value);
  return 0;
}

using Canonical = int (*)(const std::string&);

const std::map<std::string_view, Canonical>& records() {
  static const std::map<std::string_view, Canonical> table{
      {"message", canonical<ingest::Message>},
      {"voice-measure", canonical<ingest::VoiceMeasure>},
      {"sound-event", canonical<ingest::SoundEvent>},
      {"entry-mark", canonical<ingest::EntryMark>},
  };
  return table;
}

int run_json(Args args) {
  if (args.size() != 1) return usage_error("json");
  const auto it = records().find(args[0]);
  if (it == records().end()) return usage_error("json");
  return it->second(read_stdin());
}

const bool registered = register_verb({"json", "json RECORD < in.json   (RECORD: message, voice-measure, sound-event, entry-mark)", run_json});

}  // namespace

}  // namespace orvale::dev
