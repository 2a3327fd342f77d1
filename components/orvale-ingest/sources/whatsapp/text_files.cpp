#include "orvale-ingest/sources/whatsapp/text_files.hpp"

#include <string>

#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {
namespace {

bool is_chat_text_name(const std::string& name) {
  if (!utf8::is_valid(name) || name.starts_with("._") || name.size() < 4) return false;
  return lower_ascii(std::string_view(name).substr(name.size() - 4)) == ".txt";
}

}  // namespace

std::expected<std::vector<std::filesystem::path>, IngestError> whatsapp_text_files(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return std::unexpected(ingest_error_from_io(folder, ec));
  std::vector<fs::path> files;
  for (const fs::directory_iterator end; it != end;) {
    const fs::path& path = it->path();
    std::error_code status_error;
    // A link is not followed: whatever it points to lies outside the export.
    const fs::file_status status = it->symlink_status(status_error);
    if (!status_error && fs::is_regular_file(status) && is_chat_text_name(path.filename().native())) {
      files.push_back(path);
    }
    it.increment(ec);
    // A listing cut short would leave out the chat text, or make another file look like the only one.
    if (ec) return std::unexpected(ingest_error_from_io(folder, ec));
  }
  return files;
}

}  // namespace orvale::ingest
