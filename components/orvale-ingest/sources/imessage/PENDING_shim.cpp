/*
 * Splits a summary column into attachment records on byte 0x1E, and each record into up to three
 * fields on 0x1F: mime, display name and file name.
 */
#include "orvale-ingest/sources/imessage/PENDING_shim.hpp"


namespace orvale::ingest {
std::vector<AttachmentSummary> split_attachment_summary(std::string_view column) {
  std::vector<AttachmentSummary> out;
  std::size_t start = 0;
  for (;;) {
    auto end = column.find('\x1e', start);
    auto rec = column.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    AttachmentSummary s;
    auto a = rec.find('\x1f');
    // A record without 0x1F leaves both names unset; an empty column still gives one record with
    // an empty mime.
    s.mime = std::string(rec.substr(0, a));
    if (a != std::string_view::npos) {
      auto b = rec.find('\x1f', a + 1);
      s.display_name = std::string(rec.substr(a + 1, b == std::string_view::npos ? std::string_view::npos : b - a - 1));
      // Everything after the second 0x1F, further separators included, becomes file_name.
      if (b != std::string_view::npos) s.file_name = std::string(rec.substr(b + 1));
    }
    out.push_back(std::move(s));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}
}  // namespace orvale::ingest
