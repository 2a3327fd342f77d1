#pragma once
// One piece of writing found by the journal and notes readers, with its date or a suggested one.
#include <cstdint>
#include <optional>
#include <string>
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
enum class SuggestedFrom : std::uint8_t { file_name, text, folder };

struct SuggestedDate {
  EntryDate date;
  SuggestedFrom from = SuggestedFrom::file_name;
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

}  // namespace orvale::ingest
