/*
 * Keeps each report as a sealed file named after a checked report name. The name itself is the
 * associated data, so a file renamed to another report's name fails to open. Writes and removals
 * run under the store's lock; reads and listings take none and rely on writes ending with a
 * rename. Listing walks the folder, keeps only well-formed names with the .bin extension, and
 * sorts them.
 */
#include "orvale-ingest/store/reports.hpp"

#include <algorithm>

#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {
namespace {

constexpr std::string_view kExtension = ".bin";

std::filesystem::path report_path(const EncryptedStore& store, std::string_view name) {
  return store.folder() / (std::string(name) + std::string(kExtension));
}

std::unexpected<IngestError> bad_name() { return std::unexpected(store_error("bad report name")); }

}  // namespace

bool is_report_name(std::string_view name) noexcept {
  if (name.empty() || name.size() > 128) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return is_ascii_letter(c) || is_ascii_digit(c) || c == '-' || c == '_';
  });
}

std::expected<std::optional<std::string>, IngestError> read_report(const EncryptedStore& store, std::string_view name) {
  if (!is_report_name(name)) return bad_name();
  auto text = open_file(store, report_path(store, name), name);
  // A file that opens but is not valid UTF-8 reads as absent, the same as a missing or damaged
  // one.
  if (!text || !utf8::is_valid(*text)) return std::nullopt;
  return text;
}

std::expected<void, IngestError> write_report(const EncryptedStore& store, std::string_view name, std::string_view text) {
  if (!is_report_name(name)) return bad_name();
  return store.locked([&] { return seal_to_file(store, report_path(store, name), text, name); });
}

std::expected<void, IngestError> remove_report(const EncryptedStore& store, std::string_view name) {
  if (!is_report_name(name)) return bad_name();
  return store.locked([&] { return remove_store_file(store, report_path(store, name)); });
}

std::expected<std::vector<std::string>, IngestError> list_reports(const EncryptedStore& store) {
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(store.folder(), ec);
  // The folder only appears with the first write, so a missing folder means there are no reports
  // yet, not an error.
  if (ec == std::errc::no_such_file_or_directory) return names;
  if (ec) return std::unexpected(store_error(ec));
  for (const std::filesystem::directory_iterator end; it != end;) {
    // A file name with invalid bytes comes out with replacement characters. Those are not ASCII
    // letters or digits, so is_report_name rejects the name and the file is skipped.
    const std::string file = utf8::to_valid_lossy(it->path().filename().native());
    if (file.ends_with(kExtension)) {
      const std::string_view stem = std::string_view(file).substr(0, file.size() - kExtension.size());
      if (is_report_name(stem)) names.emplace_back(stem);
    }
    // A listing cut short is not the list of reports: a report left out would look deleted.
    ec = store.fault_at(StoreStep::read_listing, store.folder());
    // The increment that takes an error code does not throw. Either the fault hook's code or the
    // increment's own failure ends the listing with an error instead of a partial list.
    if (!ec) it.increment(ec);
    if (ec) return std::unexpected(store_error(ec));
  }
  // Directory order is unspecified, so this sort gives the byte order callers get.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace orvale::ingest
