#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "orvale-ingest/model/conversation.hpp"
#include "orvale-ingest/model/conversation_ref.hpp"
#include "orvale-ingest/json/tagged.hpp"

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

template <> struct InternalDef<StoredSource> {
  static constexpr std::string_view expecting = "internally tagged enum StoredSource";
  static constexpr std::string_view tag = "kind";
  static constexpr std::array names{std::string_view("imessage"), std::string_view("import")};
  static std::size_t variant_of(const StoredSource& s) { return s.index(); }
  static Status read_variant(std::size_t variant, ContentRef members, StoredSource& out);
  static void write_members(Writer& w, const StoredSource& s);
};
template <> struct DefaultCodec<StoredSource> { using type = InternalCodec<StoredSource>; };

}  // namespace orvale::ingest::json
