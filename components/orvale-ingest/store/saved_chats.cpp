// Saved WhatsApp imports and the readers of the sources store.
#include <algorithm>

#include "orvale-ingest/crypto/hex.hpp"
#include "orvale-ingest/crypto/sha256.hpp"
#include "orvale-ingest/store/listing_order.hpp"
#include "orvale-ingest/store/saved_sources.hpp"
#include "orvale-ingest/store/sources_paths.hpp"

namespace orvale::ingest {
namespace {

std::unexpected<IngestError> bad_key() { return std::unexpected(store_error("bad conversation key")); }

}  // namespace

std::vector<SavedChat> load_saved_chats(const EncryptedStore& store) {
  const auto text = read_store_file(store, sources_paths::chats(store));
  // A missing or unopenable list reads as no saved chats, with no error.
  if (!text) return {};
  auto chats = parse_saved_chat_list(*text);
  // Unparsable text also reads as an empty list. A later save_whatsapp_import then starts the list
  // from that empty one.
  return chats ? std::move(*chats) : std::vector<SavedChat>{};
}

std::vector<SavedChat> list_saved_chats(const EncryptedStore& store) {
  auto chats = load_saved_chats(store);
  // Entries whose conversation file is gone are dropped only from the returned list. The stored
  // list is not rewritten.
  keep_saved_chats_with_files(chats, store.folder());
  sort_saved_chats(chats);
  return chats;
}

std::optional<Conversation> read_saved_chat(const EncryptedStore& store, std::string_view id) {
  // The shape check comes before any path is built, so an arbitrary string never becomes part of a
  // file name.
  if (!is_store_key_text(id)) return std::nullopt;
  const auto text = read_store_file(store, sources_paths::chat(store, id));
  if (!text) return std::nullopt;
  auto conversation = parse_conversation_json(*text);
  if (!conversation) return std::nullopt;
  return std::move(*conversation);
}

Index load_index(const EncryptedStore& store) {
  const auto text = read_store_file(store, sources_paths::index(store));
  if (!text) return {};
  auto index = parse_chat_index(*text);
  return index ? std::move(*index) : Index{};
}

std::optional<StoredSource> read_stored_source(const EncryptedStore& store, std::string_view key) {
  if (!is_store_key_text(key)) return std::nullopt;
  const auto text = read_store_file(store, sources_paths::stored_source(store, key));
  if (!text) return std::nullopt;
  auto source = parse_stored_source_json(*text);
  if (!source) return std::nullopt;
  return std::move(*source);
}

std::optional<std::string> read_audio_clip(const EncryptedStore& store, std::string_view audio_key) {
  if (!is_store_key_text(audio_key)) return std::nullopt;
  return read_store_file(store, sources_paths::audio(store, audio_key));
}

bool audio_clip_exists(const EncryptedStore& store, std::string_view audio_key) {
  if (!is_store_key_text(audio_key)) return false;
  std::error_code ec;
  // Any error from the check counts as not present. The check only tests that a regular file
  // exists, not that it opens under this store's key.
  return std::filesystem::is_regular_file(sources_paths::audio(store, audio_key), ec);
}

// Takes no lock. save_whatsapp_import and forget_saved_chat call it while already holding the
// lock.
std::expected<void, IngestError> save_saved_chats(const EncryptedStore& store, const std::vector<SavedChat>& chats) {
  return write_store_file(store, sources_paths::chats(store), serialize_saved_chat_list(chats));
}

std::expected<void, IngestError> save_index(const EncryptedStore& store, const Index& index) {
  return write_store_file(store, sources_paths::index(store), serialize_index(index));
}

std::expected<void, IngestError> save_whatsapp_import(const EncryptedStore& store, const SavedChat& chat,
                                                      std::string_view conversation_json) {
  // An id that did not come from these bytes would name another conversation's file for good.
  if (!is_store_key_text(chat.id) || sha256_hex(conversation_json) != chat.id) return bad_key();
  // The id is checked against the hash before the lock is taken, so a mismatched import never
  // waits on the lock.
  return store.locked([&]() -> std::expected<void, IngestError> {
    const auto file = sources_paths::chat(store, chat.id);
    // A file that no longer opens (another key, damage) is repaired; a good one is never rewritten.
    if (!read_store_file(store, file)) {
      if (auto written = write_store_file(store, file, conversation_json); !written) return written;
    }
    // The list is read again under the lock, so an entry that another import added meanwhile is
    // kept.
    auto chats = load_saved_chats(store);
    // Dropping and then appending means a re-import replaces its old entry instead of duplicating
    // it. The entry moves to the end, and listing reorders by import time.
    drop_saved_chat_by_id(chats, chat.id);
    chats.push_back(chat);
    return save_saved_chats(store, chats);
  });
}

std::expected<void, IngestError> forget_saved_chat(const EncryptedStore& store, std::string_view id) {
  if (!is_store_key_text(id)) return bad_key();
  return store.locked([&]() -> std::expected<void, IngestError> {
    auto chats = load_saved_chats(store);
    drop_saved_chat_by_id(chats, id);
    // The list is rewritten before the conversation file is deleted. If the deletion fails, the
    // entry has already left the list and that error is returned.
    if (auto saved = save_saved_chats(store, chats); !saved) return saved;
    return remove_store_file(store, sources_paths::chat(store, id));
  });
}

}  // namespace orvale::ingest
