/*
 * Binds the message model types to the generic JSON codec; field names, defaults and omission
 * rules come from the RecordDef specializations in message.hpp. Serializers append to `out` rather
 * than replacing it, and only the voice and sound serializers take an indent. Each deserializer
 * has two overloads: one parses JSON text, the other reads an already parsed value through
 * json::ContentRef.
 */
#include "orvale-ingest/model/message.hpp"

namespace orvale::ingest {

void serialize_message(const Message& message, std::string& out) { json::append_json(out, message); }
void serialize_entry_mark(const EntryMark& mark, std::string& out) { json::append_json(out, mark); }
void serialize_voice_measure(const VoiceMeasure& voice, std::string& out, int indent) {
  json::append_json(out, voice, indent);
}
void serialize_sound_event(const SoundEvent& sound, std::string& out, int indent) {
  json::append_json(out, sound, indent);
}

json::Result<Message> deserialize_message(std::string_view text) { return json::from_json<Message>(text); }
json::Result<Message> deserialize_message(json::ContentRef value) { return json::from_content<Message>(value); }
json::Result<VoiceMeasure> deserialize_voice_measure(std::string_view text) {
  return json::from_json<VoiceMeasure>(text);
}
json::Result<VoiceMeasure> deserialize_voice_measure(json::ContentRef value) {
  return json::from_content<VoiceMeasure>(value);
}
json::Result<SoundEvent> deserialize_sound_event(std::string_view text) { return json::from_json<SoundEvent>(text); }
json::Result<SoundEvent> deserialize_sound_event(json::ContentRef value) {
  return json::from_content<SoundEvent>(value);
}
json::Result<EntryMark> deserialize_entry_mark(std::string_view text) { return json::from_json<EntryMark>(text); }
json::Result<EntryMark> deserialize_entry_mark(json::ContentRef value) {
  return json::from_content<EntryMark>(value);
}

}  // namespace orvale::ingest
