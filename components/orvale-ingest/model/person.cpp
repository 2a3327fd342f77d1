/*
 * Binds Person, Handle and ConversationRef to the generic JSON codec: serializers append to `out`,
 * and deserializers turn JSON text into a json::Result. The ConversationRef functions declared in
 * conversation_ref.hpp are defined here, with an extra overload that reads an already parsed
 * value.
 */
#include "orvale-ingest/model/person.hpp"

#include "orvale-ingest/model/conversation_ref.hpp"

namespace orvale::ingest {

void serialize_person(const Person& person, std::string& out) { json::append_json(out, person); }
void serialize_handle(const Handle& handle, std::string& out) { json::append_json(out, handle); }
json::Result<Person> deserialize_person(std::string_view text) { return json::from_json<Person>(text); }
json::Result<Handle> deserialize_handle(std::string_view text) { return json::from_json<Handle>(text); }

void serialize_conversation_ref(const ConversationRef& ref, std::string& out) { json::append_json(out, ref); }
json::Result<ConversationRef> deserialize_conversation_ref(std::string_view text) {
  return json::from_json<ConversationRef>(text);
}
json::Result<ConversationRef> deserialize_conversation_ref(json::ContentRef value) {
  return json::from_content<ConversationRef>(value);
}

}  // namespace orvale::ingest
