#pragma once
// The packed attachment column of the Messages conversation query: per attachment its mime type,
// display name and file name joined by U+001F, attachments joined by U+001E.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvale::ingest {

struct AttachmentSummary {
  std::string mime;                         // empty when the database has none
  std::optional<std::string> display_name;  // absent only when the record holds no separator
  std::optional<std::string> file_name;     // absent when the record holds fewer than two separators
  bool operator==(const AttachmentSummary&) const = default;
};

// One summary per record, empty records included (the empty column is one empty record); a record
// with more than two unit separators keeps the rest, separators and all, in `file_name`.
std::vector<AttachmentSummary> split_attachment_summary(std::string_view column);

}  // namespace orvale::ingest
