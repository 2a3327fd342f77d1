#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orvale-ingest/base/boxed.hpp"
#include "orvale-ingest/base/utc_second.hpp"
#include "orvale-ingest/json/codec.hpp"
#include "orvale-ingest/model/vocab.hpp"

namespace orvale::ingest {

using json::Finite32;

// How an utterance was spoken, relative to the speaker's usual voice.
struct VoiceMeasure {
  Finite32 loudness_db;
  std::optional<Finite32> pitch_semitones;
  std::optional<Finite32> rate;
  bool operator==(const VoiceMeasure&) const = default;
};

// A non-speech sound heard during an utterance.
struct SoundEvent {
  Finite32 confidence;
  SoundKind kind = SoundKind::laughter;
  bool operator==(const SoundEvent&) const = default;
};

// Which journal entry a passage was cut from.
struct EntryMark {
  std::uint64_t index = 0;
  DatePrecision precision = DatePrecision::minute;
  bool operator==(const EntryMark&) const = default;
};

// Milliseconds from the start of a recording; taken as given, the order is not checked.
struct SpanMs {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  bool operator==(const SpanMs&) const = default;
};

struct Message {
  std::string source_id;
  std::uint64_t sender = 0;  // index into the conversation's participants
  UtcSecond sent_at = 0;
  std::string text;
  MessageKind kind = MessageKind::text;
  // The parts below are rarely set, and boxed so that a message without them stays small: a long
  // chat holds millions of messages.
  Boxed<SpanMs> span_ms;
  Boxed<std::string> attachment;
  Boxed<EntryMark> entry;
  Boxed<VoiceMeasure> voice;
  BoxedList<SoundEvent> sounds;
  bool operator==(const Message&) const = default;
};
static_assert(sizeof(Message) <= 128, "a long chat holds millions of messages");

// Compact JSON, appended to `out`.
void serialize_message(const Message& message, std::string& out);
void serialize_entry_mark(const EntryMark& mark, std::string& out);
// `indent` 0 is compact; otherwise the members are indented by that many spaces per level.
void serialize_voice_measure(const VoiceMeasure& voice, std::string& out, int indent = 0);
void serialize_sound_event(const SoundEvent& sound, std::string& out, int indent = 0);

json::Result<Message> deserialize_message(std::string_view text);
json::Result<Message> deserialize_message(json::ContentRef value);
json::Result<VoiceMeasure> deserialize_voice_measure(std::string_view text);
json::Result<VoiceMeasure> deserialize_voice_measure(json::ContentRef value);
json::Result<SoundEvent> deserialize_sound_event(std::string_view text);
json::Result<SoundEvent> deserialize_sound_event(json::ContentRef value);
json::Result<EntryMark> deserialize_entry_mark(std::string_view text);
json::Result<EntryMark> deserialize_entry_mark(json::ContentRef value);

}  // namespace orvale::ingest

namespace orvale::ingest::json {

struct TupleOfTwo { static constexpr std::string_view value = "a tuple of size 2"; };

template <> struct RecordDef<VoiceMeasure> {
  static constexpr std::string_view expecting = "struct VoiceMeasure";
  static constexpr auto fields = std::tuple{
      field<&VoiceMeasure::loudness_db>("loudness_db"),
      field<&VoiceMeasure::pitch_semitones>("pitch_semitones", kDefaulted | kOmitDefault),
      field<&VoiceMeasure::rate>("rate", kDefaulted | kOmitDefault),
  };
};

template <> struct RecordDef<SoundEvent> {
  static constexpr std::string_view expecting = "struct SoundEvent";
  static constexpr auto fields = std::tuple{
      field<&SoundEvent::confidence>("confidence"),
      field<&SoundEvent::kind>("kind"),
  };
};

template <> struct RecordDef<EntryMark> {
  static constexpr std::string_view expecting = "struct EntryMark";
  static constexpr auto fields = std::tuple{
      field<&EntryMark::index, UIntCodec<UsizeName>>("index"),
      field<&EntryMark::precision>("precision"),
  };
};

template <> struct RecordDef<Message> {
  static constexpr std::string_view expecting = "struct Message";
  static constexpr auto fields = std::tuple{
      field<&Message::source_id>("source_id"),
      field<&Message::sender, UIntCodec<UsizeName>>("sender"),
      field<&Message::sent_at>("sent_at"),
      field<&Message::text>("text"),
      field<&Message::kind>("kind"),
      field<&Message::span_ms, BoxedCodec<PairCodec<SpanMs, TupleOfTwo>>>("span_ms", kDefaulted | kOmitDefault),
      field<&Message::attachment>("attachment", kDefaulted | kOmitDefault),
      field<&Message::entry>("entry", kDefaulted | kOmitDefault),
      field<&Message::voice>("voice", kDefaulted | kOmitDefault),
      field<&Message::sounds>("sounds", kDefaulted | kOmitDefault),
  };
};

}  // namespace orvale::ingest::json
