/*
 * Derives the default Mac locations of the Messages database and the Address Books from `HOME` in
 * the given environment. A missing `HOME` gives `NotFound`. It also finds the Address Book
 * databases: the folder's own file first, then one per entry of its Sources folder, sorted.
 */
#include "orvale-ingest/sources/imessage/locations.hpp"

#include <sys/stat.h>

#include "orvale-ingest/order/model_order.hpp"

namespace orvale::ingest {
namespace {

namespace fs = std::filesystem;

IngestResult<fs::path> home(const Environment& env) {
  auto value = env("HOME");
  if (!value) return std::unexpected(IngestError::NotFound{"$HOME"});
  return fs::path(*value);
}

// Follows links, as the callers want the file a link points at.
bool has_metadata(const fs::path& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

IngestResult<fs::path> default_messages_dir(const Environment& env) {
  auto h = home(env);
  if (!h) return h;
  return *h / "Library" / "Messages";
}

IngestResult<fs::path> messages_db_path(const Environment& env) {
  auto dir = default_messages_dir(env);
  if (!dir) return dir;
  return *dir / "chat.db";
}

IngestResult<fs::path> default_address_book_dir(const Environment& env) {
  auto h = home(env);
  if (!h) return h;
  return *h / "Library" / "Application Support" / "AddressBook";
}

std::vector<fs::path> address_book_sources(const std::vector<fs::path>& entries) {
  std::vector<fs::path> found;
  for (const auto& entry : entries) {
    // Any entry whose candidate path exists is taken, whatever kind of file it is, following
    // links.
    auto candidate = entry / kAddressBookFileName;
    if (has_metadata(candidate)) found.push_back(std::move(candidate));
  }
  return found;
}

IngestResult<std::vector<fs::path>> find_address_book_databases(const fs::path& folder, const FolderLister& list) {
  std::vector<fs::path> found;
  // The top folder's own database, when present, always takes position 0.
  if (auto own = folder / kAddressBookFileName; has_metadata(own)) found.push_back(std::move(own));

  const auto sources = folder / "Sources";
  const auto entries = list(sources);
  if (!entries) {
    const auto& failure = entries.error();
    // A Sources folder that does not exist only means there are no source books. Any other open
    // failure, or a read that stops part-way, fails the search instead of returning a partial
    // list.
    if (failure.step == ListingFailure::Step::open && failure.error == std::errc::no_such_file_or_directory) return found;
    return std::unexpected(ingest_error_from_io(sources, failure.error));
  }
  auto databases = address_book_sources(*entries);
  // Positions become record keys and decide which book claims an address first. Sorting makes that
  // independent of the order the listing returns.
  sort_paths(databases);
  found.insert(found.end(), databases.begin(), databases.end());
  return found;
}

IngestResult<std::vector<fs::path>> default_address_book_databases(const Environment& env) {
  auto dir = default_address_book_dir(env);
  if (!dir) return std::unexpected(dir.error());
  return find_address_book_databases(*dir);
}

}  // namespace orvale::ingest
