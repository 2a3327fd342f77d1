/*
 * Finds iPhone backups under the device software's backup folders and opens their Messages
 * database. list_backups lists each root and turns each entry into a PhoneBackup through
 * read_backup, which reads Manifest.plist and Info.plist. The result is then sorted newest first.
 * Files inside a backup are located by hashing domain and phone path in backup_file_path.
 * open_backup_messages indexes the hashed sms.db and stores the backup in the source, so
 * attachment names can later be mapped into it.
 */
#include "orvale-ingest/sources/imessage/backup.hpp"

#include <sys/stat.h>

#include <string>

#include "orvale-ingest/crypto/sha1.hpp"
#include "orvale-ingest/sources/imessage/index.hpp"
#include "orvale-ingest/sources/imessage/listing_order.hpp"
#include "orvale-ingest/sources/imessage/plist.hpp"

namespace orvale::ingest {
namespace {

namespace fs = std::filesystem;

std::optional<std::uint64_t> modification_time(const fs::path& path) {
  struct stat st;
  // A failed stat or a time before 1970 gives no time, which makes the backup sort last.
  if (::stat(path.c_str(), &st) != 0 || st.st_mtim.tv_sec < 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_mtim.tv_sec);
}

}  // namespace

std::vector<fs::path> backup_roots(const Environment& env) {
  std::vector<fs::path> roots;
  if (auto profile = env("USERPROFILE")) roots.push_back(fs::path(*profile) / "Apple" / "MobileSync" / "Backup");
  if (auto appdata = env("APPDATA")) roots.push_back(fs::path(*appdata) / "Apple Computer" / "MobileSync" / "Backup");
  return roots;
}

void sort_backups_newest_first(std::vector<PhoneBackup>& backups) {
  // The sort key is the recorded backup time; a backup without one gets no key.
  sort_backups(backups, [](const PhoneBackup& b) -> std::optional<UtcSecond> {
    if (!b.last_backup) return std::nullopt;
    return static_cast<UtcSecond>(*b.last_backup);
  });
}

IngestResult<std::vector<PhoneBackup>> list_backups(const std::vector<fs::path>& roots, const FolderLister& list) {
  std::vector<PhoneBackup> backups;
  for (const auto& root : roots) {
    const auto entries = list(root);
    if (!entries) {
      // A root that cannot be opened, such as one that does not exist, is skipped. Any other
      // listing failure fails the call.
      if (entries.error().step == ListingFailure::Step::open) continue;
      return std::unexpected(ingest_error_from_io(root, entries.error().error));
    }
    for (const auto& entry : *entries) {
      // Entries that are not readable backups are dropped without an error.
      if (auto backup = read_backup(entry)) backups.push_back(std::move(*backup));
    }
  }
  sort_backups_newest_first(backups);
  return backups;
}

std::optional<PhoneBackup> read_backup(const fs::path& folder) {
  const auto manifest = read_plist_dictionary(folder / "Manifest.plist");
  if (!manifest) return std::nullopt;
  const auto info = read_plist_dictionary(folder / "Info.plist");

  PhoneBackup backup;
  backup.folder = folder;
  backup.encrypted = manifest->boolean("IsEncrypted").value_or(false);
  // Info.plist's Device Name comes first. Manifest.plist's Lockdown DeviceName fills in when
  // Info.plist is missing or lacks that name.
  if (info) backup.device_name = info->string("Device Name");
  if (!backup.device_name) {
    if (const auto lockdown = manifest->dictionary("Lockdown")) backup.device_name = lockdown->string("DeviceName");
  }
  // A missing or negative Last Backup Date falls back to the folder's modification time.
  if (const auto date = info ? info->date("Last Backup Date") : std::nullopt; date && *date >= 0) {
    backup.last_backup = static_cast<std::uint64_t>(*date);
  } else {
    backup.last_backup = modification_time(folder);
  }
  // An encrypted backup is listed even without a readable database: the workspace tells the user why
  // it cannot be read.
  if (!backup.encrypted && !regular_file_exists(backup_messages_path(backup))) return std::nullopt;
  return backup;
}

fs::path backup_file_path(const PhoneBackup& backup, std::string_view domain, std::string_view relative_path) {
  std::string name(domain);
  name += '-';
  name += relative_path;
  const auto hex = sha1_hex(name);
  return backup.folder / hex.substr(0, 2) / hex;
}

fs::path backup_messages_path(const PhoneBackup& backup) {
  return backup_file_path(backup, "HomeDomain", "Library/SMS/sms.db");
}

std::vector<fs::path> backup_address_book_path(const PhoneBackup& backup) {
  auto path = backup_file_path(backup, "HomeDomain", "Library/AddressBook/AddressBook.sqlitedb");
  if (!regular_file_exists(path)) return {};
  return {std::move(path)};
}

IngestResult<MessagesSource> open_backup_messages(const PhoneBackup& backup, bool with_contacts,
                                                    std::string_view region) {
  const auto address_books = with_contacts ? backup_address_book_path(backup) : std::vector<fs::path>{};
  auto source = load_messages_index(backup_messages_path(backup), address_books, region);
  if (!source) return source;
  // Storing the backup is what makes resolve_attachment_path look inside it for attachment files.
  // A failed index has already returned above.
  source->backup = backup;
  return source;
}

}  // namespace orvale::ingest
