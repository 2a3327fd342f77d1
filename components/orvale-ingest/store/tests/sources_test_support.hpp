/*
 * Builds the sources and saved chats that source-store tests compare: a one-message WhatsApp chat,
 * a recording import made from that chat, an iMessage reference by chat number, and the key under
 * which a source is stored.
 */
#pragma once
#include <string>

#include "orvale-ingest/crypto/sha256.hpp"
#include "orvale-ingest/model/conversation.hpp"
#include "orvale-ingest/model/stored_source.hpp"
#include "orvale-ingest/store/saved_sources.hpp"
#include "store_test_support.hpp"

namespace orvale::ingest::test {

// A one-to-one WhatsApp chat whose texts are `text`.
inline Conversation chat_with(const std::string& text, std::int64_t sent_at = 1700000000) {
  Conversation c;
  c.source = SourceKind::whatsapp;
  Person me;
  me.is_self = true;
  me.handles = {Handle::me()};
  Person other;
  other.handles = {Handle::raw("+44 7700 900123")};
  other.name = "Sam";
  c.participants = {me, other};
  Message m;
  m.source_id = "whatsapp:1";
  m.sender = 1;
  m.sent_at = sent_at;
  m.text = text;
  c.messages = {m};
  return c;
}

inline SavedChat saved_chat_for(const std::string& json, UtcSecond imported_at) {
  SavedChat chat;
  // The id is the SHA-256 hex of the JSON text, so the same text always gives the same id whatever
  // imported_at is.
  chat.id = sha256_hex(json);
  // The participant and the 1700000000 times repeat chat_with's defaults, so a chat built with
  // another sent_at will not match these fields.
  chat.participants = {"+44 7700 900123"};
  chat.message_count = 1;
  chat.first_message_at = chat.last_message_at = 1700000000;
  chat.imported_at = imported_at;
  return chat;
}

inline StoredSource imported(const std::string& text, std::optional<std::string> audio = std::nullopt) {
  Conversation c = chat_with(text);
  // chat_with sets WhatsApp, and the kind is overwritten here, so the import differs from a
  // chat_with result only in its kind and its optional audio.
  c.source = SourceKind::recording;
  return StoredImport{std::move(c), std::move(audio)};
}

inline StoredSource imessage_chat(std::int64_t chat) {
  return StoredImessage{ConversationRef::of_chat(chat), std::nullopt, std::nullopt, {}};
}

inline std::string key_of(const StoredSource& source) { return stored_source_key(source); }

}  // namespace orvale::ingest::test
