#pragma once
// The JSON export of the Day One journaling app: a root object whose "entries" array holds the
// entries. It is read from the parsed document, so a key the file repeats keeps its last value.
#include <optional>
#include <string>
#include <vector>

#include "orvale-ingest/json/codec.hpp"
#include "orvale-ingest/json/value.hpp"

namespace orvale::ingest::day_one {

struct Entry {
  std::string uuid;
  std::optional<std::string> creation_date;  // as the export writes it
  std::string text;
  bool operator==(const Entry&) const = default;
};

struct Export {
  std::vector<Entry> entries;
  bool operator==(const Export&) const = default;
};

// The whole document as an export, or the first failure (the document is then some other kind).
json::Result<Export> read_export(const json::JsonValue& root);

// The shape that marks a document as a candidate: an object whose "entries" is an array.
bool looks_like_export(const json::JsonValue& root) noexcept;

}  // namespace orvale::ingest::day_one

namespace orvale::ingest::json {

template <> struct RecordDef<day_one::Entry> {
  static constexpr std::string_view expecting = "struct Entry";
  static constexpr auto fields = std::tuple{
      field<&day_one::Entry::uuid>("uuid"),
      field<&day_one::Entry::creation_date>("creationDate"),
      field<&day_one::Entry::text>("text", kDefaulted),
  };
};

template <> struct RecordDef<day_one::Export> {
  static constexpr std::string_view expecting = "struct Export";
  static constexpr auto fields = std::tuple{
      field<&day_one::Export::entries>("entries"),
  };
};

}  // namespace orvale::ingest::json
