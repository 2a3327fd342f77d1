#pragma once
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/model/conversation.hpp"
#include "orvale-ingest/model/store_index.hpp"
#include "orvale-ingest/model/stored_source.hpp"
#include "orvale-ingest/store/encrypted_store.hpp"
#include "orvale-ingest/store/index_lists.hpp"

namespace orvale::ingest {

// The `sources` store: saved WhatsApp imports ("chats.bin" and `chat-<id>.bin`), the link index
// ("index.bin"), the stored sources of analysis jobs (`<key>.bin`) and recordings
// (`audio-<audio key>.bin`). Ids and keys are 64 lower-case hexadecimal digits naming the SHA-256
// of the bytes they name. A file that is missing or does not open reads as absent.

// Readers; no lock.
std::vector<SavedChat> load_saved_chats(const EncryptedStore& store);
// The saved chats whose conversation file exists, newest import first.
std::vector<SavedChat> list_saved_chats(const EncryptedStore& store);
std::optional<Conversation> read_saved_chat(const EncryptedStore& store, std::string_view id);
Index load_index(const EncryptedStore& store);
std::optional<StoredSource> read_stored_source(const EncryptedStore& store, std::string_view key);
std::optional<std::string> read_audio_clip(const EncryptedStore& store, std::string_view audio_key);
bool audio_clip_exists(const EncryptedStore& store, std::string_view audio_key);

// Writers for operations that already hold the lock.
std::expected<void, IngestError> save_saved_chats(const EncryptedStore& store, const std::vector<SavedChat>& chats);
std::expected<void, IngestError> save_index(const EncryptedStore& store, const Index& index);

// Operations under the store's lock.

// Keeps the import: `conversation_json` is the conversation's JSON text exactly as hashed into
// `chat.id`, so the stored file is the very bytes the id names.
std::expected<void, IngestError> save_whatsapp_import(const EncryptedStore& store, const SavedChat& chat,
                                                      std::string_view conversation_json);
std::expected<void, IngestError> forget_saved_chat(const EncryptedStore& store, std::string_view id);

// Recording bytes by audio key, as the workspace holds them.
using RecordingBytes = std::map<std::string, std::string, std::less<>>;

// Stores each source of the job (once per distinct content) and links it at its place in the list.
std::expected<void, IngestError> link_sources(const EncryptedStore& store, std::string_view job_id,
                                              const std::vector<StoredSource>& sources,
                                              const RecordingBytes& recordings);
// With a report: the job's links carry it. Without: the job's links go. Unlinked material is deleted.
std::expected<void, IngestError> finish_job(const EncryptedStore& store, std::string_view job_id,
                                            const std::optional<std::string>& report_id);
std::expected<void, IngestError> forget_report_links(const EncryptedStore& store, std::string_view report_id);

std::expected<std::vector<std::string>, IngestError> pending_job_ids(const EncryptedStore& store);
std::expected<std::vector<std::string>, IngestError> linked_report_ids(const EncryptedStore& store);
std::expected<std::vector<LinkedSource>, IngestError> sources_for_job(const EncryptedStore& store,
                                                                      std::string_view job_id);
std::expected<std::vector<LinkedSource>, IngestError> sources_for_report(const EncryptedStore& store,
                                                                         std::string_view report_id);
std::expected<std::vector<std::string>, IngestError> links_for_report(const EncryptedStore& store,
                                                                      std::string_view report_id,
                                                                      std::uint64_t position);

}  // namespace orvale::ingest
