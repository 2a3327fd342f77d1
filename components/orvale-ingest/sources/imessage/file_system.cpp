/*
 * Wraps the two file system queries the Apple readers need: a stat-based regular-file check, and a
 * folder listing that tells an open failure apart from a failure part-way through reading.
 */
#include "orvale-ingest/sources/imessage/file_system.hpp"

#include <sys/stat.h>

namespace orvale::ingest {

bool regular_file_exists(const std::filesystem::path& path) {
  struct stat st;
  // `stat` follows links; any stat failure gives false.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

FolderEntries list_folder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return std::unexpected(ListingFailure{ListingFailure::Step::open, ec});
  std::vector<std::filesystem::path> entries;
  // The non-throwing increment leaves a read error in `ec`. That error is reported after the loop
  // instead of the partial list.
  for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    entries.push_back(it->path());
  }
  if (ec) return std::unexpected(ListingFailure{ListingFailure::Step::read, ec});
  return entries;
}

}  // namespace orvale::ingest
