/*
 * Tests finding and reading iPhone backups. It covers the roots named by environment variables,
 * one folder's description read from its property lists with fallbacks, the size and file-type
 * limits on property list reads, listing and sorting across roots, hashed file paths inside a
 * backup, and opening a backup's messages database with or without its address book. Backups are
 * built by make_backup in temporary folders. Folder listing can be replaced by a function so that
 * it fails on demand.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "orvale-ingest/sources/imessage/backup.hpp"
#include "orvale-ingest/sources/imessage/plist.hpp"
#include "orvale-ingest/sources/imessage/tests/backup_fixture.hpp"
#include "orvale-ingest/sources/imessage/tests/chat_db_fixture.hpp"

namespace orvale::ingest {
namespace {

namespace fs = std::filesystem;
using testing::BackupShape;
using testing::make_backup;
using testing::PlistForm;
using test::TempFolder;

constexpr std::int64_t kMay = 1714521600;   // 2024-05-01T00:00:00Z
constexpr std::int64_t kJune = 1717200000;  // 2024-06-01T00:00:00Z
constexpr std::int64_t kJan2 = 1704153600;  // 2024-01-02T00:00:00Z
constexpr std::int64_t kMar4 = 1709510400;  // 2024-03-04T00:00:00Z

// Turns a map into an Environment lookup; any name not in the map reads as unset.
Environment table_environment(std::map<std::string, std::string> values) {
  return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
    if (auto it = values.find(std::string(name)); it != values.end()) return it->second;
    return std::nullopt;
  };
}

std::vector<std::string> folder_names(const std::vector<PhoneBackup>& backups) {
  std::vector<std::string> names;
  for (const auto& b : backups) names.push_back(b.folder.filename().string());
  return names;
}

// USERPROFILE gives Apple/MobileSync/Backup and APPDATA gives Apple Computer/MobileSync/Backup, in
// that order. Each root is left out when its variable is unset.
TEST(BackupRoots, JoinsTheBackupFoldersAsPathComponentsInOrder) {
  const auto both = backup_roots(table_environment({{"USERPROFILE", "/u"}, {"APPDATA", "/a"}}));
  EXPECT_EQ(both, (std::vector<fs::path>{fs::path("/u") / "Apple" / "MobileSync" / "Backup",
                                          fs::path("/a") / "Apple Computer" / "MobileSync" / "Backup"}));
  EXPECT_EQ(backup_roots(table_environment({{"APPDATA", "/a"}})),
            (std::vector<fs::path>{fs::path("/a") / "Apple Computer" / "MobileSync" / "Backup"}));
  EXPECT_TRUE(backup_roots(table_environment({})).empty());
}

// The Info Device Name wins over the Lockdown DeviceName. The result is the same for binary and
// XML property lists.
TEST(ReadBackup, ReadsTheDescriptionFromBothPropertyListForms) {
  for (const auto form : {PlistForm::binary, PlistForm::xml}) {
    TempFolder root;
    make_backup(root / "dev", {.encrypted = true, .lockdown_name = "Lockdown name", .device_name = "Ann's iPhone",
                               .last_backup = kMay, .form = form});
    const auto backup = read_backup(root / "dev");
    ASSERT_TRUE(backup);
    EXPECT_EQ(*backup, (PhoneBackup{static_cast<std::uint64_t>(kMay), root / "dev", "Ann's iPhone", true}));
  }
}

// Without a usable Info date (absent, or before 1970) the time falls back to the folder's
// modification time. Without an Info name, the name falls back to the Lockdown name. A missing
// sms.db means no backup unless the manifest marks it encrypted.
TEST(ReadBackup, FallsBackForEachMissingPiece) {
  TempFolder root;
  const std::int64_t folder_time = 1600000000;
  const struct {
    const char* name;
    BackupShape shape;
    std::optional<PhoneBackup> expected;  // folder filled in below
  } cases[] = {
      {"no Info.plist: Lockdown name and folder time",
       {.lockdown_name = "Phone", .info = false, .folder_mtime = folder_time},
       PhoneBackup{1600000000, {}, "Phone", false}},
      {"Info without name or date", {.lockdown_name = "Phone", .folder_mtime = folder_time},
       PhoneBackup{1600000000, {}, "Phone", false}},
      {"date before 1970 gives the folder time",
       {.last_backup = -5, .folder_mtime = folder_time},
       PhoneBackup{1600000000, {}, std::nullopt, false}},
      {"no IsEncrypted key is unencrypted", {.encrypted = std::nullopt, .last_backup = kMay},
       PhoneBackup{static_cast<std::uint64_t>(kMay), {}, std::nullopt, false}},
      {"unencrypted without sms.db is no backup", {.last_backup = kMay, .sms_db = false}, std::nullopt},
      {"encrypted without sms.db is listed", {.encrypted = true, .last_backup = kMay, .sms_db = false},
       PhoneBackup{static_cast<std::uint64_t>(kMay), {}, std::nullopt, true}},
  };
  // Each case gets its own numbered folder, and the expected folder is filled in here because it
  // is only known once the path is made.
  int n = 0;
  for (const auto& c : cases) {
    const auto folder = root / std::to_string(n++);
    make_backup(folder, c.shape);
    auto expected = c.expected;
    if (expected) expected->folder = folder;
    EXPECT_EQ(read_backup(folder), expected) << c.name;
  }
}

// A manifest that is an array, is not a property list, or is absent makes read_backup return
// nullopt rather than an error.
TEST(ReadBackup, AManifestThatIsNoDictionaryMakesNoBackup) {
  TempFolder root;
  make_backup(root / "array", {});
  testing::write_plist(root / "array" / "Manifest.plist", plist_new_array(), PlistForm::xml);
  make_backup(root / "text", {});
  testing::write_file(root / "text" / "Manifest.plist", "this is not a property list");
  make_backup(root / "missing", {});
  fs::remove(root / "missing" / "Manifest.plist");
  for (const auto* name : {"array", "text", "missing"}) EXPECT_EQ(read_backup(root / name), std::nullopt) << name;
}

// A property list is read whole into memory and parsed into nodes, so its size is checked first;
// and only a regular file is read (a FIFO in a backup's place would never end).
TEST(ReadPlistDictionary, OnlyRegularFilesUpToTheLimit) {
  TempFolder root;
  const std::string head = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>IsEncrypted</key><false/>";
  const std::string tail = "</dict></plist>";
  // Pads with spaces between head and tail so the file has exactly the given byte count: one file
  // is exactly kPlistLimit bytes, the next is one byte over.
  const auto padded = [&](std::size_t total) { return head + std::string(total - head.size() - tail.size(), ' ') + tail; };
  testing::write_file(root / "at-limit.plist", padded(kPlistLimit));
  testing::write_file(root / "over-limit.plist", padded(kPlistLimit + 1));
  ASSERT_EQ(::mkfifo((root / "fifo.plist").c_str(), 0600), 0);
  fs::create_directories(root / "folder.plist");

  const auto at_limit = read_plist_dictionary(root / "at-limit.plist");
  ASSERT_TRUE(at_limit);
  EXPECT_EQ(at_limit->boolean("IsEncrypted"), false);
  for (const char* name : {"over-limit.plist", "fifo.plist", "folder.plist"})
    EXPECT_FALSE(read_plist_dictionary(root / name)) << name;
}

// Dated backups come newest first, and the two kJune backups stay in root order. A backup dated
// only by its folder time sorts by that time, so kMay + 10 comes before kMay. The folder without a
// manifest, the plain file and the missing root add nothing.
TEST(ListBackups, NewestFirstThenUndatedWithTiesInRootOrder) {
  TempFolder home;
  const auto first_root = home / "profile";
  const auto second_root = home / "appdata";
  make_backup(first_root / "may", {.last_backup = kMay});
  make_backup(first_root / "june", {.last_backup = kJune});
  make_backup(first_root / "no-manifest", {});
  fs::remove(first_root / "no-manifest" / "Manifest.plist");
  testing::write_file(first_root / "plain-file", "x");
  make_backup(second_root / "june-too", {.last_backup = kJune});
  make_backup(second_root / "dated-by-folder", {.info = false, .folder_mtime = kMay + 10});
  const auto backups = list_backups({first_root, home / "missing-root", second_root});
  ASSERT_TRUE(backups);
  EXPECT_EQ(folder_names(*backups), (std::vector<std::string>{"june", "june-too", "dated-by-folder", "may"}));
}

// A root whose listing breaks off part-way would pass for a root without the backups it still holds.
TEST(ListBackups, AListingThatStopsPartWayFails) {
  TempFolder home;
  make_backup(home / "root" / "june", {.last_backup = kJune});
  // Fails with a read error only when listing the root itself; every other folder is listed
  // normally.
  const auto breaking = [&](const fs::path& folder) -> FolderEntries {
    if (folder == home / "root") return std::unexpected(ListingFailure{ListingFailure::Step::read, std::make_error_code(std::errc::io_error)});
    return list_folder(folder);
  };
  const auto failed = list_backups({home / "root"}, breaking);
  ASSERT_FALSE(failed);
  // The error text names the step, the folder and the system message.
  EXPECT_EQ(display_error_text(failed.error()), "cannot read " + (home / "root").string() + ": Input/output error");

  // An open failure, unlike a read failure, is treated as an absent root: the listing succeeds and
  // holds no backups.
  const auto unopenable = [](const fs::path&) -> FolderEntries {
    return std::unexpected(ListingFailure{ListingFailure::Step::open, std::make_error_code(std::errc::permission_denied)});
  };
  const auto skipped = list_backups({home / "root"}, unopenable);
  ASSERT_TRUE(skipped) << "a root that cannot be opened is skipped";
  EXPECT_TRUE(skipped->empty());
}

// Undated backups follow the dated ones and keep their relative order, undated-a before undated-b.
TEST(SortBackups, UndatedBackupsComeLastInTheirOrder) {
  auto backup = [](const char* name, std::optional<std::uint64_t> time) { return PhoneBackup{time, name, {}, false}; };
  std::vector<PhoneBackup> backups{backup("undated-a", std::nullopt), backup("jan", kJan2), backup("undated-b", std::nullopt),
                                   backup("mar", kMar4)};
  sort_backups_newest_first(backups);
  EXPECT_EQ(folder_names(backups), (std::vector<std::string>{"mar", "jan", "undated-a", "undated-b"}));
}

// The name of a domain and path inside a backup is a hashed name under the folder of its first two
// characters; the expected paths are fixed values.
TEST(BackupFilePath, IsTheHashedNameUnderItsTwoDigitFolder) {
  const PhoneBackup backup{std::nullopt, "/backups/F", std::nullopt, false};
  EXPECT_EQ(backup_messages_path(backup), fs::path("/backups/F/3d/3d0d7e5fb2ce288813306e4d4636395e047a3d28"));
  EXPECT_EQ(backup_file_path(backup, "MediaDomain", "Library/SMS/Attachments/ab/01/IMG_0001.HEIC"),
            fs::path("/backups/F/53/5321bfd5e833d702d1ebec9a9dc4d769bde93785"));
}

// Returns an empty list when the hashed contacts file is missing or is a folder, and a one-element
// list when it is a regular file.
TEST(BackupAddressBookPath, OnlyAnExistingRegularFile) {
  TempFolder root;
  const PhoneBackup backup{std::nullopt, root.path(), std::nullopt, false};
  const auto expected = root / "31" / testing::kAddressBookHash;
  EXPECT_TRUE(backup_address_book_path(backup).empty());
  fs::create_directories(expected);
  EXPECT_TRUE(backup_address_book_path(backup).empty()) << "a folder is no database";
  fs::remove(expected);
  testing::write_file(expected, "db");
  EXPECT_EQ(backup_address_book_path(backup), std::vector<fs::path>{expected});
}

TEST(OpenBackupMessages, IndexesTheBackupsDatabaseWithOrWithoutItsContacts) {
  TempFolder root;
  // make_backup writes no sms.db here, so the fixture's chat database takes that path. The ChatDb
  // is destroyed at the end of the block, before the backup is read.
  make_backup(root / "dev", {.last_backup = kMay, .sms_db = false});
  {
    testing::ChatDb sms(root / "dev" / "3d" / testing::kSmsDbHash);
    sms.handle(1, "+15551234567");
  }
  testing::write_address_book(root / "dev" / "31" / testing::kAddressBookHash, testing::AddressBookLayout::iphone,
                              {testing::ContactRow{5, "Ann", {}, {}, {"+1 555 123 4567"}, {}}});
  const auto backup = read_backup(root / "dev");
  ASSERT_TRUE(backup);

  // With the address book, handle 1 is keyed by contact record 5 and named Ann. Without it, the
  // key is built from the normalized number and there are no names. Reopening keeps the same
  // backup.
  auto with = open_backup_messages(*backup, true, "US");
  ASSERT_TRUE(with);
  EXPECT_EQ(with->backup, backup);
  EXPECT_EQ(with->handles->at(1).person, "record:0:5");
  EXPECT_EQ(*with->names, (NameMap{{"record:0:5", "Ann"}}));
  EXPECT_EQ(reopen_messages_source(*with)->backup, backup);

  auto without = open_backup_messages(*backup, false, "US");
  ASSERT_TRUE(without);
  EXPECT_EQ(without->handles->at(1).person, "handle:tel:+15551234567");
  EXPECT_TRUE(without->names->empty());

  // Once sms.db is removed, opening fails as NotFound even though the backup itself was read
  // before.
  fs::remove(root / "dev" / "3d" / testing::kSmsDbHash);
  const auto gone = open_backup_messages(*backup, true, "US");
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error().kind(), IngestError::Kind::NotFound);
}

}  // namespace
}  // namespace orvale::ingest
