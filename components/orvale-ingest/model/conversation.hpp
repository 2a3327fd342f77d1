/*
 * Defines the conversation record that importers fill and analyses read, and how it maps to JSON.
 * Each RecordDef lists a record's members with the JSON key each is written under, and CountPair
 * is written as a two-element array through PairCodec. Because the serialized text serves as an
 * identity, renaming a key changes the bytes, and so the identities, of records already stored.
 */
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "orvale-ingest/json/codec.hpp"
#include "orvale-ingest/model/message.hpp"
#include "orvale-ingest/model/person.hpp"
#include "orvale-ingest/model/vocab.hpp"

namespace orvale::ingest {

// Two message counts: the user's first, everybody else's second.
struct CountPair {
  std::uint64_t own = 0;
  std::uint64_t others = 0;
  bool operator==(const CountPair&) const = default;
};

// A recording's time with the basis it was taken from, its length in milliseconds and what
// transcribed it.
struct RecordingInfo {
  UtcSecond recorded_at = 0;
  RecordedAtBasis recorded_at_basis = RecordedAtBasis::file_metadata;
  std::uint64_t duration_ms = 0;
  TranscribedBy transcribed_by = TranscribedBy::device;
  bool times_estimated = false;
  bool operator==(const RecordingInfo&) const = default;
};

struct DocumentInfo {
  DocumentKind kind = DocumentKind::txt;
  std::string subject;
  UtcSecond dated_at = 0;
  DatedAtBasis dated_at_basis = DatedAtBasis::header;
  bool operator==(const DocumentInfo&) const = default;
};

struct JournalInfo {
  JournalApp app = JournalApp::day_one;
  TextRecognition text_recognition = TextRecognition::none;
  bool operator==(const JournalInfo&) const = default;
};

// Edited and unsent message counts, each split into the user's and everyone else's as in
// CountPair.
struct Edits {
  CountPair edited;
  CountPair unsent;
  bool operator==(const Edits&) const = default;
};

// Reactions one participant gave, by kind name; keys are written in byte order.
using ReactionCounts = std::map<std::string, std::uint64_t>;

// What every importer produces and every analysis reads.
struct Conversation {
  // Defaults to imessage, so a record built without setting source carries that kind.
  SourceKind source = SourceKind::imessage;
  std::vector<Person> participants;
  std::vector<Message> messages;
  std::optional<RecordingInfo> recording;
  std::optional<DocumentInfo> document;
  std::optional<JournalInfo> journal;
  std::optional<std::vector<ReactionCounts>> reactions;  // one map per participant, Messages only
  CountPair blank;                                       // messages left out
  std::optional<Edits> edits;
  bool operator==(const Conversation&) const = default;
};

// The compact JSON text of a conversation, appended to `out`. Its bytes are identities (import ids,
// stored-source keys), so they never change for equal records.
void serialize_conversation(const Conversation& conversation, std::string& out);
// The same text as a new buffer.
std::string write_conversation_json(const Conversation& conversation);
// One document: the conversation, then nothing but whitespace; nesting at most 127 deep.
json::Result<Conversation> parse_conversation_json(std::string_view bytes);
// Decodes from already-parsed content instead of bytes.
json::Result<Conversation> deserialize_conversation(json::ContentRef value);

}  // namespace orvale::ingest

namespace orvale::ingest::json {

// The description of the shape a CountPair takes, which PairCodec receives as its second argument.
struct ArrayOfTwo { static constexpr std::string_view value = "an array of length 2"; };
template <> struct DefaultCodec<CountPair> { using type = PairCodec<CountPair, ArrayOfTwo>; };

// times_estimated is the only RecordingInfo key marked kDefaulted; the other four carry no flag.
template <> struct RecordDef<RecordingInfo> {
  static constexpr std::string_view expecting = "struct RecordingInfo";
  static constexpr auto fields = std::tuple{
      field<&RecordingInfo::recorded_at>("recorded_at"),
      field<&RecordingInfo::recorded_at_basis>("recorded_at_basis"),
      field<&RecordingInfo::duration_ms>("duration_ms"),
      field<&RecordingInfo::transcribed_by>("transcribed_by"),
      field<&RecordingInfo::times_estimated>("times_estimated", kDefaulted),
  };
};

template <> struct RecordDef<DocumentInfo> {
  static constexpr std::string_view expecting = "struct DocumentInfo";
  static constexpr auto fields = std::tuple{
      field<&DocumentInfo::kind>("kind"),
      field<&DocumentInfo::subject>("subject"),
      field<&DocumentInfo::dated_at>("dated_at"),
      field<&DocumentInfo::dated_at_basis>("dated_at_basis"),
  };
};

template <> struct RecordDef<JournalInfo> {
  static constexpr std::string_view expecting = "struct JournalInfo";
  static constexpr auto fields = std::tuple{
      field<&JournalInfo::app>("app"),
      field<&JournalInfo::text_recognition>("text_recognition"),
  };
};

template <> struct RecordDef<Edits> {
  static constexpr std::string_view expecting = "struct Edits";
  static constexpr auto fields = std::tuple{
      field<&Edits::edited>("edited"),
      field<&Edits::unsent>("unsent"),
  };
};

// source, participants and messages carry no flags; every optional section, reactions included, is
// marked kDefaulted | kOmitDefault, and blank only kDefaulted.
template <> struct RecordDef<Conversation> {
  static constexpr std::string_view expecting = "struct Conversation";
  static constexpr auto fields = std::tuple{
      field<&Conversation::source>("source"),
      field<&Conversation::participants>("participants"),
      field<&Conversation::messages>("messages"),
      field<&Conversation::recording>("recording", kDefaulted | kOmitDefault),
      field<&Conversation::document>("document", kDefaulted | kOmitDefault),
      field<&Conversation::journal>("journal", kDefaulted | kOmitDefault),
      field<&Conversation::reactions>("reactions", kDefaulted | kOmitDefault),
      field<&Conversation::blank>("blank", kDefaulted),
      field<&Conversation::edits>("edits", kDefaulted | kOmitDefault),
  };
};

}  // namespace orvale::ingest::json
