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

}  // namespace

int run_json(std::span<const std::string_view> args) {
  const Verb& self = verb_named("json");
  if (args.size() != 1) return usage_error(self);
  const auto it = records().find(args[0]);
  if (it == records().end()) return usage_error(self);
  return it->second(read_stdin());
}

}  // namespace orvale::dev
