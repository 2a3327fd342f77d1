/*
 * Splits the packed attachment column into records at U+001E, and each record into mime, display
 * name and file name at U+001F.
 */
#include "orvale-ingest/sources/imessage/attachment_summary.hpp"

namespace orvale::ingest {

std::vector<AttachmentSummary> split_attachment_summary(std::string_view column) {
  constexpr char kRecord = '\x1e';
  constexpr char kUnit = '\x1f';
  std::vector<AttachmentSummary> out;
  for (;;) {
    // With no record separator left, end is npos and substr takes the rest, so the last record is
    // pushed before the loop breaks. A column ending in U+001E therefore yields a final empty
    // record.
    const std::size_t end = column.find(kRecord);
    std::string_view record = column.substr(0, end);
    AttachmentSummary summary;
    const std::size_t first = record.find(kUnit);
    summary.mime = std::string(record.substr(0, first));
    if (first != std::string_view::npos) {
      record.remove_prefix(first + 1);
      const std::size_t second = record.find(kUnit);
      summary.display_name = std::string(record.substr(0, second));
      if (second != std::string_view::npos) summary.file_name = std::string(record.substr(second + 1));
    }
    out.push_back(std::move(summary));
    if (end == std::string_view::npos) break;
    column.remove_prefix(end + 1);
  }
  return out;
}

}  // namespace orvale::ingest
