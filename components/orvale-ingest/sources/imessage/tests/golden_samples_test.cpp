// The Apple Messages samples under sources/golden/samples/imessage: each sample's databases are made
// from its committed SQL, read as the application reads them, and the conversation's JSON must be
// the committed expected.json byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "orvale-ingest/sources/imessage/imessage.hpp"
#include "orvale-ingest/sources/imessage/tests/temp_folder.hpp"

namespace orvale::ingest {
namespace {

namespace fs = std::filesystem;

// ORVALE_SOURCE_DIR has to be defined by the build; the samples are read from the source tree in
// place.
const fs::path kSamples = fs::path(ORVALE_SOURCE_DIR) / "components/orvale-ingest/sources/golden/samples/imessage";

// Binary mode keeps every byte as stored, so line endings compare exactly with expected.json.
std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file fails the test but still returns an empty string, so the caller keeps running.
  EXPECT_TRUE(in) << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file's text without its final line feed.
std::string read_line(const fs::path& path) {
  auto text = read_text(path);
  if (text.ends_with('\n')) text.pop_back();
  return text;
}

// Any failure along the way is returned as its error text instead of JSON, so a mismatch against
// expected.json shows the error in the test output.
std::string conversation_json(const IngestResult<MessagesSource>& source, const fs::path& sample) {
  if (!source) return display_error_text(source.error());
  const auto ref = deserialize_conversation_ref(read_line(sample / "ref.json"));
  if (!ref) return ref.error().text();
  const auto conversation = read_imessage_conversation(*source, *ref, {});
  if (!conversation) return display_error_text(conversation.error());
  return write_conversation_json(*conversation);
}

TEST(ImessageGoldenSamples, MacDatabaseWithAddressBook) {
  const auto sample = kSamples / "mac-contact";
  test::TempFolder tmp;
  testing::write_database(tmp / "chat.db", read_text(sample / "chat.sql"));
  // The Address Book database goes directly in the folder, under kAddressBookFileName, which is
  // where find_address_book_databases looks first.
  testing::write_database(tmp / "AddressBook" / kAddressBookFileName, read_text(sample / "addressbook.sql"));
  const auto books = find_address_book_databases(tmp / "AddressBook");
  ASSERT_TRUE(books);
  const auto source = load_messages_index(tmp / "chat.db", *books, read_line(sample / "region.txt"));
  EXPECT_EQ(conversation_json(source, sample), read_line(sample / "expected.json"));
}

TEST(ImessageGoldenSamples, PhoneBackup) {
  const auto sample = kSamples / "iphone-backup";
  test::TempFolder tmp;
  const auto folder = tmp / "Backup" / "00008101-000A";
  fs::create_directories(folder);
  // Only the two plist files are copied; the message and contact databases are then written at the
  // paths backup_messages_path and backup_file_path compute for this folder.
  for (const char* name : {"Manifest.plist", "Info.plist"}) fs::copy_file(sample / "backup" / name, folder / name);
  // The folder alone is enough for the path helpers; list_backups later reads the name and date
  // from the plists.
  const PhoneBackup where{std::nullopt, folder, std::nullopt, false};
  testing::write_database(backup_messages_path(where), read_text(sample / "sms.sql"));
  testing::write_database(backup_file_path(where, "HomeDomain", "Library/AddressBook/AddressBook.sqlitedb"),
                          read_text(sample / "addressbook.sql"));

  const auto backups = list_backups({tmp / "Backup"});
  ASSERT_TRUE(backups);
  ASSERT_EQ(backups->size(), 1u);
  // Info.plist's name and date win over the Manifest's.
  EXPECT_EQ(backups->front(), (PhoneBackup{1728302400, folder, "Ann\u2019s iPhone", false}));

  const auto source = open_backup_messages(backups->front(), true, read_line(sample / "region.txt"));
  EXPECT_EQ(conversation_json(source, sample), read_line(sample / "expected.json"));
}

}  // namespace
}  // namespace orvale::ingest
