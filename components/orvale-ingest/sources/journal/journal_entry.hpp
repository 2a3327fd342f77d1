#pragma once
// One piece of writing found by the journal and notes readers, with its date or a suggested one.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "orvale-ingest/model/message.hpp"
#include "orvale-ingest/model/vocab.hpp"

namespace orvale::ingest {

struct EntryDate {
  UtcSecond at = 0;
  DatePrecision precision = DatePrecision::minute;
  bool operator==(const EntryDate&) const = default;
};

// Where a suggested date was found: the file-name part of the source's path, the first 300
// characters of the entry's text, or the folder part of the path.
enum class SuggestionSource : std::uint8_t { file_name, text, folder };

struct SuggestedDate {
  EntryDate date;
  SuggestionSource from = SuggestionSource::file_name;
  bool operator==(const SuggestedDate&) const = default;
};

struct JournalEntry {
  std::string id;                          // source name, "#", position; or the export's own id
  std::optional<EntryDate> date;           // absent: the entry is undated
  std::string text;                        // never blank
  std::optional<SuggestedDate> suggested;  // only while `date` is absent
  std::optional<std::string> group;        // folder, notebook, label or category
  bool operator==(const JournalEntry&) const = default;
};

// The positions of the undated entries, ascending.
std::vector<std::uint64_t> undated_entry_positions(const std::vector<JournalEntry>& entries);

// The kind of material a journal import came from, as its answer reports it; never read.
enum class JournalFormat : std::uint8_t {
  day_one, apple_journal, journey, diaro, evernote, google_keep, simplenote, apple_notes, joplin, standard_notes,
  roam, outline, bear, notes, document, daylio, bearable, mood_log, dream_journal, x,
  facebook, instagram, threads, reddit, linkedin, mastodon, tiktok, youtube, records, text
};

}  // namespace orvale::ingest

namespace orvale::ingest::json {

template <> struct VocabDef<SuggestionSource> {
  static constexpr std::array names{"file_name"sv, "text"sv, "folder"sv};
};
template <> struct VocabDef<JournalFormat> {
  static constexpr std::array names{
      "day_one"sv, "apple_journal"sv, "journey"sv,  "diaro"sv,     "evernote"sv,  "google_keep"sv, "simplenote"sv,
      "apple_notes"sv, "joplin"sv,    "standard_notes"sv, "roam"sv, "outline"sv,  "bear"sv,        "notes"sv,
      "document"sv, "daylio"sv,       "bearable"sv, "mood_log"sv,  "dream_journal"sv, "x"sv,       "facebook"sv,
      "instagram"sv, "threads"sv,     "reddit"sv,   "linkedin"sv,  "mastodon"sv,  "tiktok"sv,      "youtube"sv,
      "records"sv, "text"sv};
};
static_assert(VocabDef<JournalFormat>::names.size() == 30);

// These records arrive as command arguments: their enumerations take the object form with a null
// member value only, stray members are skipped, and a list is no record (a list of suggestions is
// refused as such).
template <> struct RecordDef<EntryDate> {
  static constexpr std::string_view expecting = "struct EntryDate";
  static constexpr bool objects_only = true;
  static constexpr auto fields = std::tuple{
      field<&EntryDate::at>("at"),
      field<&EntryDate::precision, ArgVocabCodec<DatePrecision>>("precision"),
  };
};
template <> struct RecordDef<SuggestedDate> {
  static constexpr std::string_view expecting = "struct SuggestedDate";
  static constexpr bool objects_only = true;
  static constexpr auto fields = std::tuple{
      field<&SuggestedDate::date>("date"),
      field<&SuggestedDate::from, ArgVocabCodec<SuggestionSource>>("from"),
  };
};
template <> struct RecordDef<JournalEntry> {
  static constexpr std::string_view expecting = "struct JournalEntry";
  static constexpr bool objects_only = true;
  static constexpr auto fields = std::tuple{
      field<&JournalEntry::id>("id"),
      field<&JournalEntry::text>("text"),
      field<&JournalEntry::date>("date", kOmitDefault),
      field<&JournalEntry::group>("group", kOmitDefault),
      field<&JournalEntry::suggested>("suggested", kOmitDefault),
  };
};

}  // namespace orvale::ingest::json
