/*
 * Entry points that turn a Conversation into its JSON text and back, each handing off to the json
 * codec and the record definitions in conversation.hpp.
 */
#include "orvale-ingest/model/conversation.hpp"

namespace orvale::ingest {

void serialize_conversation(const Conversation& conversation, std::string& out) {
  json::append_json(out, conversation);
}

std::string write_conversation_json(const Conversation& conversation) { return json::to_json(conversation); }

json::Result<Conversation> parse_conversation_json(std::string_view bytes) {
  return json::from_json<Conversation>(bytes);
}

json::Result<Conversation> deserialize_conversation(json::ContentRef value) {
  return json::from_content<Conversation>(value);
}

}  // namespace orvale::ingest
