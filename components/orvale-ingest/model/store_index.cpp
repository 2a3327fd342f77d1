/*
 * Binds the store's bookkeeping records to the generic JSON codec. Unlike the model serializers
 * that append to a buffer, these return a fresh string from json::to_json. Each parser takes the
 * file's bytes as text and returns a json::Result holding either the value or the parse error.
 */
#include "orvale-ingest/model/store_index.hpp"

namespace orvale::ingest {

std::string serialize_saved_chat(const SavedChat& chat) { return json::to_json(chat); }
json::Result<SavedChat> deserialize_saved_chat(std::string_view text) { return json::from_json<SavedChat>(text); }
std::string serialize_saved_chat_list(const std::vector<SavedChat>& chats) { return json::to_json(chats); }
json::Result<std::vector<SavedChat>> parse_saved_chat_list(std::string_view bytes) {
  return json::from_json<std::vector<SavedChat>>(bytes);
}
std::string serialize_link(const Link& link) { return json::to_json(link); }
json::Result<Link> deserialize_link(std::string_view text) { return json::from_json<Link>(text); }
std::string serialize_index(const Index& index) { return json::to_json(index); }
json::Result<Index> parse_chat_index(std::string_view bytes) { return json::from_json<Index>(bytes); }
std::string serialize_copy_manifest(const CopyManifest& manifest) { return json::to_json(manifest); }
json::Result<CopyManifest> parse_apple_copy_manifest(std::string_view bytes) {
  return json::from_json<CopyManifest>(bytes);
}

}  // namespace orvale::ingest
