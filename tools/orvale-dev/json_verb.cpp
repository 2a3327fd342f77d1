// orvale-dev json RECORD: reads one record's JSON text on stdin and writes its canonical compact
// bytes, or the reader's exact error text.
#include <iostream>
#include <map>

#include "orvale-ingest/model/conversation.hpp"
#include "orvale-ingest/model/conversation_ref.hpp"
#include "orvale-ingest/model/message.hpp"
#include "orvale-ingest/model/person.hpp"
#include "orvale-ingest/model/store_index.hpp"
#include "orvale-ingest/model/stored_source.hpp"
#include "verbs.hpp"

namespace orvale::dev {
namespace {

// Parses the text as T and writes it back through to_json with no trailing newline, so stdout
// holds exactly the canonical bytes; the reader's error text goes to stderr with exit code 1.
template <class T> int canonical(const std::string& input) {
  auto value = ingest::json::from_json<T>(input);
  if (!value) return fail(value.error().text());
  std::cout << ingest::json::to_json(*value);
  return 0;
}

using Canonical = int (*)(const std::string&);

// Built once, on first call. The RECORD names accepted here are listed again by hand in the usage
// text below, so a new record needs both places updated.
const std::map<std::string_view, Canonical>& records() {
  static const std::map<std::string_view, Canonical> table{
      {"message", canonical<ingest::Message>},
      {"voice-measure", canonical<ingest::VoiceMeasure>},
      {"sound-event", canonical<ingest::SoundEvent>},
      {"entry-mark", canonical<ingest::EntryMark>},
      {"conversation", canonical<ingest::Conversation>},
      {"person", canonical<ingest::Person>},
      {"handle", canonical<ingest::Handle>},
      {"conversation-ref", canonical<ingest::ConversationRef>},
      {"stored-source", canonical<ingest::StoredSource>},
      {"saved-chat", canonical<ingest::SavedChat>},
      {"saved-chat-list", canonical<std::vector<ingest::SavedChat>>},
      {"link", canonical<ingest::Link>},
      {"index", canonical<ingest::Index>},
      {"manifest", canonical<ingest::CopyManifest>},
  };
  return table;
}

int run_json(Args args) {
  if (args.size() != 1) return usage_error("json");
  // An unknown RECORD name is a usage error with exit code 2.
  const auto it = records().find(args[0]);
  if (it == records().end()) return usage_error("json");
  return it->second(read_stdin());
}

const bool registered = register_verb({"json", "json RECORD < in.json   (RECORD: message, voice-measure, sound-event, entry-mark, conversation, person, handle, conversation-ref, stored-source, saved-chat, saved-chat-list, link, index, manifest)", run_json});

}  // namespace

}  // namespace orvale::dev

namespace orvale::dev {
namespace {

// orvale-dev stored-source-key: the key of the canonical re-written text, not of the input bytes.
int run_stored_source_key(Args args) {
  // Takes no arguments. The key is computed from the parsed value, so two inputs that differ only
  // in formatting give the same key.
  if (!args.empty()) return usage_error("stored-source-key");
  auto source = ingest::parse_stored_source_json(read_stdin());
  if (!source) return fail(source.error().text());
  std::cout << ingest::stored_source_key(*source) << '\n';
  return 0;
}

// A separate name is needed because the reopened unnamed namespace is the same one that already
// holds `registered`.
const bool registered_key =
    register_verb({"stored-source-key", "stored-source-key < stored-source.json", run_stored_source_key});

}  // namespace
}  // namespace orvale::dev
