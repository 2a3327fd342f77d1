/*
 * Tests where Messages and Address Book data are looked for: default paths under $HOME read
 * through an Environment lookup. It also tests finding Address Book databases in a folder and in
 * its Sources accounts. Folder listing can be replaced by a function returning FolderEntries,
 * which lets a test make a listing fail.
 */
#include <gtest/gtest.h>

#include <map>

#include "orvale-ingest/sources/imessage/locations.hpp"
#include "orvale-ingest/sources/imessage/tests/temp_folder.hpp"

namespace orvale::ingest {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Builds an Environment that answers only HOME; every other name is unset.
Environment home_is(std::optional<std::string> home) {
  return [home](std::string_view name) -> std::optional<std::string> {
    if (name == "HOME") return home;
    return std::nullopt;
  };
}

TEST(DefaultLocations, AreUnderHome) {
  const auto env = home_is("/Users/ann");
  EXPECT_EQ(default_messages_dir(env), fs::path("/Users/ann/Library/Messages"));
  EXPECT_EQ(messages_db_path(env), fs::path("/Users/ann/Library/Messages/chat.db"));
  EXPECT_EQ(default_address_book_dir(env), fs::path("/Users/ann/Library/Application Support/AddressBook"));
}

TEST(DefaultLocations, FailWithoutHome) {
  const auto env = home_is(std::nullopt);
  // Each of the three path functions reports the same not-found error for $HOME.
  for (const auto& result : {default_messages_dir(env), messages_db_path(env), default_address_book_dir(env)}) {
    ASSERT_FALSE(result);
    EXPECT_EQ(display_error_text(result.error()), "not found: $HOME");
  }
  // The database search also fails instead of returning an empty list.
  const auto databases = default_address_book_databases(env);
  ASSERT_FALSE(databases);
  EXPECT_EQ(databases.error().kind(), IngestError::Kind::NotFound);
}

TEST(FindAddressBookDatabases, OwnDatabaseFirstThenAccountsInPathOrder) {
  TempFolder book;
  testing::write_file(book / kAddressBookFileName, "db");
  // Accounts are created out of alphabetical order to show the result is sorted by path; an empty
  // account folder and a plain file under Sources are skipped.
  for (const char* account : {"Zed", "Alpha", "Mid"}) testing::write_file(book / "Sources" / account / kAddressBookFileName, "db");
  fs::create_directories(book / "Sources" / "Empty");
  testing::write_file(book / "Sources" / "plain-file", "x");
  EXPECT_EQ(find_address_book_databases(book.path()),
            (std::vector<fs::path>{book / kAddressBookFileName, book / "Sources/Alpha" / kAddressBookFileName,
                                   book / "Sources/Mid" / kAddressBookFileName, book / "Sources/Zed" / kAddressBookFileName}));
  // A home with no Address Book folder gives an empty list, not an error.
  EXPECT_EQ(default_address_book_databases(home_is((book / "home").string())), std::vector<fs::path>{})
      << "a home without an Address Book folder";
}

TEST(FindAddressBookDatabases, NothingThereIsAnEmptyList) {
  TempFolder book;
  EXPECT_EQ(find_address_book_databases(book.path()), std::vector<fs::path>{});
  fs::create_directories(book / "Sources");
  // An empty Sources folder also yields nothing.
  EXPECT_EQ(find_address_book_databases(book.path()), std::vector<fs::path>{});
}

TEST(FindAddressBookDatabases, ASourcesFolderThatCannotBeListedFails) {
  TempFolder book;
  // Sources is a file, not a folder, so listing it fails with Io.
  testing::write_file(book / "Sources", "not a folder");
  const auto result = find_address_book_databases(book.path());
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind(), IngestError::Kind::Io);
}

TEST(FindAddressBookDatabases, AListingThatStopsPartWayFails) {
  TempFolder book;
  testing::write_file(book / "Sources" / "A" / kAddressBookFileName, "db");
  // The listing function fails on read even though a real account exists on disk, so the whole
  // search must fail.
  const auto breaking = [](const fs::path&) -> FolderEntries {
    return std::unexpected(ListingFailure{ListingFailure::Step::read, std::make_error_code(std::errc::io_error)});
  };
  const auto result = find_address_book_databases(book.path(), breaking);
  ASSERT_FALSE(result) << "a part of the accounts is no answer";
  // The error names the Sources folder and gives the error code's message.
  EXPECT_EQ(display_error_text(result.error()), "cannot read " + (book / "Sources").string() + ": Input/output error");
}

TEST(AddressBookSources, KeepsListingOrderAndSkipsEntriesWithoutDatabase) {
  TempFolder sources;
  for (const char* account : {"b", "c"}) testing::write_file(sources / account / kAddressBookFileName, "db");
  fs::create_directories(sources / "a");
  // The given order is kept, c before b, and a is dropped because it has no database file.
  EXPECT_EQ(address_book_sources({sources / "c", sources / "a", sources / "b"}),
            (std::vector<fs::path>{sources / "c" / kAddressBookFileName, sources / "b" / kAddressBookFileName}));
}

}  // namespace
}  // namespace orvale::ingest
