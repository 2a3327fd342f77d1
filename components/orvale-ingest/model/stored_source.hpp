#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "orvale-ingest/model/conversation.hpp"
#include "orvale-ingest/model/conversation_ref.hpp"

namespace orvale::ingest {

// A Messages conversation: read again from the database within the window, with the WhatsApp
// conversations the user linked to that contact merged in.
struct StoredImessage {
  ConversationRef conversation;
  std::optional<UtcSecond> start;  // inclusive
  std::optional<UtcSecond> end;    // exclusive
  std::vector<Conversation> whatsapp;
  bool operator==(const StoredImessage&) const = default;
};

// A conversation of any other source, kept whole; `audio` names a kept recording's audio.
struct StoredImport {
  Conversation conversation;
  std::optional<std::string> audio;
  bool operator==(const StoredImport&) const = default;
};

// What the sources store keeps of one conversation an analysis job read. Its compact JSON text,
// `kind` first, is its identity.
using StoredSource = std::variant<StoredImessage, StoredImport>;

std::string serialize_stored_source(const StoredSource& source);
// The stored-source key: lower-case hexadecimal SHA-256 of the serialized text.
std::string stored_source_key(const StoredSource& source);
json::Result<StoredSource> parse_stored_source_json(std::string_view bytes);

}  // namespace orvale::ingest

namespace orvale::ingest::json {

template <> struct RecordDef<StoredImessage> {
  static constexpr std::string_view expecting = "struct variant StoredSource::Imessage";
  static constexpr auto fields = std::tuple{
      field<&StoredImessage::conversation>("conversation"),
      field<&StoredImessage::start>("start"),  // always written, null when unset
      field<&StoredImessage::end>("end"),
      field<&StoredImessage::whatsapp>("whatsapp", kDefaulted | kOmitDefault),
  };
};

template <> struct RecordDef<StoredImport> {
  static constexpr std::string_view expecting = "struct variant StoredSource::Import";
  static constexpr auto fields = std::tuple{
      field<&StoredImport::conversation>("conversation"),
      field<&StoredImport::audio>("audio", kDefaulted | kOmitDefault),
  };
};

// Internally tagged on `kind`: the tag stands beside the variant's members.
struct StoredSourceCodec {
  using value_type = StoredSource;
  static Status read(TextReader& rd, StoredSource& out);
  static void write(Writer& w, const StoredSource& source);
};
template <> struct DefaultCodec<StoredSource> { using type = StoredSourceCodec; };

}  // namespace orvale::ingest::json
