#pragma once
// The closed vocabularies of the model, without their JSON forms (those are in model/vocab.hpp).
// Declaration order is fixed: positions and failure texts use it.
#include <cstdint>

namespace orvale::ingest {

enum class SourceKind : std::uint8_t {
  imessage, whatsapp, slack, teams, messenger, instagram, snapchat, telegram, discord, x, linkedin, sms,
  recording, email, document, journal,
};
enum class MessageKind : std::uint8_t { text, image, attachment, voice };
enum class SoundKind : std::uint8_t { laughter, crying, sigh, shouting, screaming };
enum class DatePrecision : std::uint8_t { minute, day };
enum class JournalApp : std::uint8_t {
  day_one, apple_journal, notes, typed, handwriting, other_text, mood_log, dream_journal, social_posts,
};
enum class TextRecognition : std::uint8_t { none, device };
enum class RecordedAtBasis : std::uint8_t { file_metadata, filename, file_date, user };
enum class TranscribedBy : std::uint8_t { device, service };
enum class DocumentKind : std::uint8_t { eml, mbox, pasted_email, txt, docx, pdf };
// Its own vocabulary, not RecordedAtBasis with one more value: `header` comes first.
enum class DatedAtBasis : std::uint8_t { header, file_metadata, filename, file_date, user };
// Only ever written.
enum class ConversationSetting : std::uint8_t { private_, one_to_one, group, formal, public_ };

}  // namespace orvale::ingest
