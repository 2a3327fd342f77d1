/*
 * Specialises VocabDef for each readable vocabulary with a constexpr array of its names, where the
 * index is the enumerator's value. These texts are pinned by the golden test, so changing the
 * spelling or order here changes the written output. ConversationSetting gets only a name lookup
 * and a writer.
 */
#pragma once
// The JSON names of the model's closed vocabularies, in the vocabularies' declaration order.
#include <array>
#include <string_view>

#include "orvale-ingest/base/vocab.hpp"
#include "orvale-ingest/json/codec.hpp"

namespace orvale::ingest::json {

using namespace std::string_view_literals;

// Sixteen names, one for each SourceKind enumerator; reading is case-sensitive.
template <> struct VocabDef<SourceKind> {
  static constexpr std::array names{"imessage"sv, "whatsapp"sv, "slack"sv,    "teams"sv,    "messenger"sv, "instagram"sv,
                                    "snapchat"sv, "telegram"sv, "discord"sv,  "x"sv,        "linkedin"sv,  "sms"sv,
                                    "recording"sv, "email"sv,   "document"sv, "journal"sv};
};
template <> struct VocabDef<MessageKind> {
  static constexpr std::array names{"text"sv, "image"sv, "attachment"sv, "voice"sv};
};
template <> struct VocabDef<SoundKind> {
  static constexpr std::array names{"laughter"sv, "crying"sv, "sigh"sv, "shouting"sv, "screaming"sv};
};
template <> struct VocabDef<DatePrecision> {
  static constexpr std::array names{"minute"sv, "day"sv};
};
template <> struct VocabDef<JournalApp> {
  static constexpr std::array names{"day_one"sv,    "apple_journal"sv, "notes"sv,
                                    "typed"sv,      "handwriting"sv,   "other_text"sv,
                                    "mood_log"sv,   "dream_journal"sv, "social_posts"sv};
};
template <> struct VocabDef<TextRecognition> {
  static constexpr std::array names{"none"sv, "device"sv};
};
template <> struct VocabDef<RecordedAtBasis> {
  static constexpr std::array names{"file_metadata"sv, "filename"sv, "file_date"sv, "user"sv};
};
template <> struct VocabDef<TranscribedBy> {
  static constexpr std::array names{"device"sv, "service"sv};
};
template <> struct VocabDef<DocumentKind> {
  static constexpr std::array names{"eml"sv, "mbox"sv, "pasted_email"sv, "txt"sv, "docx"sv, "pdf"sv};
};
template <> struct VocabDef<DatedAtBasis> {
  // This shares four names with RecordedAtBasis but starts with header, so each shared name sits
  // one position later here.
  static constexpr std::array names{"header"sv, "file_metadata"sv, "filename"sv, "file_date"sv, "user"sv};
};

// ConversationSetting is written, never read: a name and a writer, no reader.
constexpr std::string_view name_of(ConversationSetting s) {
  // The order must follow ConversationSetting's declaration order because the value is the index:
  // group (2) gives "group". private_ and public_ are written without their underscore.
  constexpr std::array names{"private"sv, "one_to_one"sv, "group"sv, "formal"sv, "public"sv};
  return names[static_cast<std::size_t>(s)];
}
// Written as a JSON string, the same quoted form that to_json gives the other vocabularies.
inline void write_conversation_setting(Writer& w, ConversationSetting s) { w.string(name_of(s)); }

}  // namespace orvale::ingest::json
