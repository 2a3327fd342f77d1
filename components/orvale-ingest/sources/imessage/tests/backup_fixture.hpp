/*
 * Builds iPhone backup folders on disk for the backup tests, each shaped by a BackupShape. A
 * folder gets a Manifest.plist, an optional Info.plist, an optional file at the hashed sms.db name
 * holding only the SQLite header text, and an optional folder modification time. write_plist
 * serializes a libplist tree in binary or XML form and then frees it, so callers hand the tree
 * over and must not use it again.
 */
#pragma once
// iPhone backup folders as Apple's device software lays them out, made by the tests.
#include <fcntl.h>
#include <plist/plist.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "orvale-ingest/sources/imessage/tests/temp_folder.hpp"

namespace orvale::ingest::testing {

// make_backup places the first of these names under a folder named by its first two characters.
inline constexpr const char* kSmsDbHash = "3d0d7e5fb2ce288813306e4d4636395e047a3d28";
inline constexpr const char* kAddressBookHash = "31bb7ba8914766d4ba40d6dfb6113c8b614be442";
// Seconds from the Unix epoch to the Apple reference moment that property list dates count from.
inline constexpr std::int64_t kAppleEpoch = 978'307'200;

enum class PlistForm { binary, xml };

// Writes `root` (consumed) to `path` in the given form.
inline void write_plist(const std::filesystem::path& path, plist_t root, PlistForm form) {
  char* bytes = nullptr;
  std::uint32_t length = 0;
  if (form == PlistForm::binary) {
    plist_to_bin(root, &bytes, &length);
  } else {
    plist_to_xml(root, &bytes, &length);
  }
  write_file(path, std::string_view(bytes, length));
  // The buffer must be released by the free call that matches the form that produced it.
  if (form == PlistForm::binary) {
    plist_to_bin_free(bytes);
  } else {
    plist_to_xml_free(bytes);
  }
  plist_free(root);
}

struct BackupShape {
  std::optional<bool> encrypted = false;           // "IsEncrypted"; nothing leaves the key out
  std::optional<std::string> lockdown_name = std::nullopt;        // "Lockdown"/"DeviceName"
  bool info = true;                                // write Info.plist at all
  std::optional<std::string> device_name = std::nullopt;          // Info "Device Name"
  std::optional<std::int64_t> last_backup = std::nullopt;         // Info "Last Backup Date", Unix seconds
  PlistForm form = PlistForm::binary;
  bool sms_db = true;                              // the hashed sms.db file
  std::optional<std::int64_t> folder_mtime = std::nullopt;        // set last, Unix seconds
};

inline void make_backup(const std::filesystem::path& folder, const BackupShape& shape) {
  std::filesystem::create_directories(folder);
  plist_t manifest = plist_new_dict();
  if (shape.encrypted) plist_dict_set_item(manifest, "IsEncrypted", plist_new_bool(*shape.encrypted));
  if (shape.lockdown_name) {
    plist_t lockdown = plist_new_dict();
    plist_dict_set_item(lockdown, "DeviceName", plist_new_string(shape.lockdown_name->c_str()));
    plist_dict_set_item(manifest, "Lockdown", lockdown);
  }
  write_plist(folder / "Manifest.plist", manifest, shape.form);
  if (shape.info) {
    plist_t info = plist_new_dict();
    if (shape.device_name) plist_dict_set_item(info, "Device Name", plist_new_string(shape.device_name->c_str()));
    if (shape.last_backup)
      plist_dict_set_item(info, "Last Backup Date",
                          plist_new_date(static_cast<std::int32_t>(*shape.last_backup - kAppleEpoch), 0));
    write_plist(folder / "Info.plist", info, shape.form);
  }
  if (shape.sms_db) write_file(folder / std::string(kSmsDbHash, 2) / kSmsDbHash, "SQLite format 3");
  // The time is set after every write, since writing into the folder would move its modification
  // time again. Both the access and the modification time get the value.
  if (shape.folder_mtime) {
    const struct timespec times[2] = {{*shape.folder_mtime, 0}, {*shape.folder_mtime, 0}};
    ::utimensat(AT_FDCWD, folder.c_str(), times, 0);
  }
}

}  // namespace orvale::ingest::testing
