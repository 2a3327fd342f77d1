/*
 * Names a Messages conversation either by a contact key or by a chat row identifier. In JSON it is
 * an adjacently tagged value: `type` holds "contact" or "chat", and `id` holds the key string or
 * the signed 64-bit chat id, for example {"type":"chat","id":42}. The serialize and deserialize
 * functions declared here are defined in person.cpp and go through the generic codec, which
 * reaches AdjacentCodec through DefaultCodec.
 */
#pragma once
#include <cstdint>
#include <string>

#include "orvale-ingest/json/tagged.hpp"

namespace orvale::ingest {

// A conversation of the Messages database: everything with one contact, or one chat.
struct ConversationRef {
  // The enumerator order is the variant index: variant_of casts it, so contact must stay 0 and
  // chat 1 to match `names`.
  enum class Type : std::uint8_t { contact, chat };
  Type type = Type::chat;
  std::string contact;    // the contact's key in the source's contact list, for `contact`
  std::int64_t chat = 0;  // the chat's row identifier, for `chat`

  static ConversationRef of_contact(std::string key) { return {Type::contact, std::move(key), 0}; }
  static ConversationRef of_chat(std::int64_t id) { return {Type::chat, {}, id}; }
  bool operator==(const ConversationRef&) const = default;
};

void serialize_conversation_ref(const ConversationRef& ref, std::string& out);
json::Result<ConversationRef> deserialize_conversation_ref(std::string_view text);
json::Result<ConversationRef> deserialize_conversation_ref(json::ContentRef value);

}  // namespace orvale::ingest

namespace orvale::ingest::json {

template <> struct AdjacentDef<ConversationRef> {
  static constexpr std::string_view expecting = "adjacently tagged enum ConversationRef";
  static constexpr std::string_view tag = "type";
  static constexpr std::string_view content = "id";
  static constexpr std::array names{std::string_view("contact"), std::string_view("chat")};
  static std::size_t variant_of(const ConversationRef& r) { return static_cast<std::size_t>(r.type); }
  static bool is_unit(std::size_t) { return false; }
  static std::string_view unit_expecting(std::size_t) { return {}; }
  static void make_unit(std::size_t, ConversationRef&) {}
  // Resets `out` through a factory before reading, so the other variant's member is cleared. Any
  // index other than 0 is read as a chat.
  template <class Source> static Status read_content(std::size_t variant, Source&& src, ConversationRef& out) {
    if (variant == 0) {
      out = ConversationRef::of_contact({});
      return StringCodec::read(src, out.contact);
    }
    out = ConversationRef::of_chat(0);
    return IntCodec<I64Name>::read(src, out.chat);
  }
  static void write_content(Writer& w, const ConversationRef& r) {
    if (r.type == ConversationRef::Type::contact) {
      w.string(r.contact);
    } else {
      w.signed_integer(r.chat);
    }
  }
};
template <> struct DefaultCodec<ConversationRef> { using type = AdjacentCodec<ConversationRef>; };

}  // namespace orvale::ingest::json
