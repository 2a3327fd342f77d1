#pragma once
// iPhone backups that Apple's device software made on this computer.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "orvale-ingest/sources/imessage/environment.hpp"
#include "orvale-ingest/sources/imessage/file_system.hpp"
#include "orvale-ingest/sources/imessage/messages_source.hpp"
#include "orvale-ingest/sources/imessage/phone_backup.hpp"

namespace orvale::ingest {

// USERPROFILE/Apple/MobileSync/Backup, then APPDATA/Apple Computer/MobileSync/Backup; a root whose
// variable is not set is left out. Whether the folders exist is not tested.
std::vector<std::filesystem::path> backup_roots(const Environment& env = process_environment());

// The backups under `roots`, newest first; backups without a time last, ties in the order found.
// Roots that cannot be opened, unreadable entries and property lists only make backups drop out; a
// root whose listing stops part-way fails the call, as the list would silently miss backups.
IngestResult<std::vector<PhoneBackup>> list_backups(const std::vector<std::filesystem::path>& roots,
                                                    const FolderLister& list = list_folder);

// Puts backups newest first, those without a time last, keeping the order of equal times.
void sort_backups_newest_first(std::vector<PhoneBackup>& backups);

// One backup folder, or nothing when it is no backup (no Manifest.plist dictionary) or, unless
// encrypted, holds no Messages database.
std::optional<PhoneBackup> read_backup(const std::filesystem::path& folder);

// Where the backup stores the phone's file `relative_path` of `domain`: the folder, the first two
// digits of the lower-case hexadecimal SHA-1 of "domain-relative_path", then all 40 digits.
std::filesystem::path backup_file_path(const PhoneBackup& backup, std::string_view domain,
                                       std::string_view relative_path);

std::filesystem::path backup_messages_path(const PhoneBackup& backup);

// The phone's Address Book database when the backup holds it as a regular file, else nothing.
std::vector<std::filesystem::path> backup_address_book_path(const PhoneBackup& backup);

// The backup's Messages database indexed as a `MessagesSource` that carries the backup, with the
// phone's Address Book when `with_contacts`. Fails as `load_messages_index` fails.
IngestResult<MessagesSource> open_backup_messages(const PhoneBackup& backup, bool with_contacts,
                                                    std::string_view region);

}  // namespace orvale::ingest
