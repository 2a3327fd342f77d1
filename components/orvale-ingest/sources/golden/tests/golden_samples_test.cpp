// One small sample per source, read by its reader and compared byte for byte with the
// `Conversation` JSON committed beside it. The expected JSON is worked out from the source's rules,
// not copied from the reader's output.
//
// Adding a sample: a folder samples/<source>/<name>/ holding the sample and "expected.json" (any
// layout; it is compared in its compact form, members in their written order), and one row in
// `kCases` naming the reader that turns the folder into its conversation.
#include <gtest/gtest.h>

#include <algorithm>
#include <expected>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/model/conversation.hpp"
#include "orvale-ingest/sources/chat_download/chat_download.hpp"
#include "orvale-ingest/sources/email/email.hpp"
#include "orvale-ingest/sources/imessage/imessage.hpp"
#include "orvale-ingest/sources/whatsapp/whatsapp.hpp"
#include "orvale-ingest/testing/sql_fixture.hpp"
#include "orvale-ingest/testing/temp_folder.hpp"

namespace orvale::ingest {
namespace {

namespace fs = std::filesystem;

// The conversation, or why the sample could not be read.
using ReadResult = std::expected<Conversation, std::string>;
using Reader = ReadResult (*)(const fs::path& sample);

struct GoldenCase {
  const char* sample;  // the folder under samples/, "<source>/<name>"
  Reader read;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file's text without its final line feed.
std::string read_line(const fs::path& path) {
  auto text = read_file(path);
  if (text.ends_with('\n')) text.pop_back();
  return text;
}

template <class T> ReadResult conversation_or_error(std::expected<T, IngestError> result) {
  if (!result) return std::unexpected(display_error_text(result.error()));
  return std::move(*result);
}

// The one file of the sample beside its expected.json: the export as the user would choose it.
std::expected<fs::path, std::string> sample_file(const fs::path& sample) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(sample))
    if (entry.path().filename() != "expected.json") files.push_back(entry.path());
  if (files.size() != 1) return std::unexpected("expected one file beside expected.json in " + sample.string());
  return files.front();
}

// WhatsApp as an import reads it, for a user named Jo whose computer is in Berlin.
ReadResult read_whatsapp(const fs::path& sample) {
  const auto file = sample_file(sample);
  if (!file) return std::unexpected(file.error());
  auto exported = read_whatsapp_export(*file);
  if (!exported) return std::unexpected(display_error_text(exported.error()));
  return conversation_or_error(read_whatsapp_conversation(exported->text, "Europe/Berlin", "Jo"));
}

// A mailbox holding one thread, confirmed by a user whose address is jo@example.org.
ReadResult read_email(const fs::path& sample) {
  const auto file = sample_file(sample);
  if (!file) return std::unexpected(file.error());
  auto read = read_email_file(file->filename().string(), read_file(*file));
  if (!read) return std::unexpected(display_error_text(read.error()));
  const std::vector<EmailThread> threads = group_email_threads(std::move(read->emails));
  if (threads.size() != 1) return std::unexpected("expected one thread, got " + std::to_string(threads.size()));
  const std::vector<std::string> own{"jo@example.org"};
  return conversation_or_error(build_email_conversation(threads.front(), read->kind, own));
}

// A chat-service download ("download/") with the thread and the user to confirm ("request.json");
// the download must be recognised as the service its sample is filed under.
ReadResult read_chat_download(const fs::path& sample) {
  const auto request = json::parse_json_value_bytes(read_file(sample / "request.json"));
  if (!request) return std::unexpected("request.json: " + request.error().text());
  const auto member = [&](std::string_view key) {
    const json::JsonValue* value = request->find(key);
    const auto s = value ? value->as_string() : nullptr;
    return s ? std::string(std::string_view(*s)) : std::string();
  };
  const auto imported = list_chat_download_folder(sample / "download");
  if (!imported) return std::unexpected(display_error_text(imported.error()));
  EXPECT_EQ(chat_app_name(imported->app), sample.parent_path().filename().string());
  return conversation_or_error(build_chat_download_conversation(*imported, member("thread"), member("self")));
}

// The conversation named by the sample's ref.json, read from an opened Apple Messages source.
ReadResult read_messages_conversation(const IngestResult<MessagesSource>& source, const fs::path& sample) {
  if (!source) return std::unexpected(display_error_text(source.error()));
  const auto ref = deserialize_conversation_ref(read_line(sample / "ref.json"));
  if (!ref) return std::unexpected("ref.json: " + ref.error().text());
  return conversation_or_error(read_imessage_conversation(*source, *ref, {}));
}

// A Mac's chat.db with the user's Address Book, both made from the sample's SQL.
ReadResult read_imessage_mac(const fs::path& sample) {
  test::TempFolder tmp;
  test::write_database(tmp / "chat.db", read_file(sample / "chat.sql"));
  test::write_database(tmp / "AddressBook" / kAddressBookFileName, read_file(sample / "addressbook.sql"));
  const auto books = find_address_book_databases(tmp / "AddressBook");
  if (!books) return std::unexpected(display_error_text(books.error()));
  const auto source = load_messages_index(tmp / "chat.db", *books, read_line(sample / "region.txt"));
  return read_messages_conversation(source, sample);
}

// An unencrypted iPhone backup found by the backup listing: the sample's plists, its messages and
// Address Book databases made from SQL where the backup's manifest places them.
ReadResult read_imessage_backup(const fs::path& sample) {
  test::TempFolder tmp;
  const auto folder = tmp / "Backup" / "00008101-000A";
  fs::create_directories(folder);
  for (const char* name : {"Manifest.plist", "Info.plist"}) fs::copy_file(sample / "backup" / name, folder / name);
  const PhoneBackup where{std::nullopt, folder, std::nullopt, false};
  test::write_database(backup_messages_path(where), read_file(sample / "sms.sql"));
  test::write_database(backup_file_path(where, "HomeDomain", "Library/AddressBook/AddressBook.sqlitedb"),
                       read_file(sample / "addressbook.sql"));

  const auto backups = list_backups({tmp / "Backup"});
  if (!backups) return std::unexpected(display_error_text(backups.error()));
  if (backups->size() != 1) return std::unexpected("expected one backup, got " + std::to_string(backups->size()));
  // Info.plist's name and date win over the Manifest's.
  EXPECT_EQ(backups->front(), (PhoneBackup{1728302400, folder, "Ann\u2019s iPhone", false}));
  const auto source = open_backup_messages(backups->front(), true, read_line(sample / "region.txt"));
  return read_messages_conversation(source, sample);
}

const std::vector<GoldenCase> kCases{
    {"whatsapp/iphone-zip", read_whatsapp},
    {"whatsapp/android-text", read_whatsapp},
    {"imessage/mac-contact", read_imessage_mac},
    {"imessage/iphone-backup", read_imessage_backup},
    {"messenger/classic-split", read_chat_download},
    {"messenger/e2ee-camel", read_chat_download},
    {"instagram/group-classic", read_chat_download},
    {"telegram/account", read_chat_download},
    {"snapchat/basic", read_chat_download},
    {"linkedin/two-people", read_chat_download},
    {"x/one-to-one", read_chat_download},
    {"discord/direct", read_chat_download},
    {"slack/workspace-dm", read_chat_download},
    {"teams/direct-bom", read_chat_download},
    {"sms/backup-file", read_chat_download},
    {"email/mbox-thread", read_email},
};

fs::path samples() { return fs::path(ORVALE_SOURCE_DIR) / "components/orvale-ingest/sources/golden/samples"; }

class GoldenSamples : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenSamples, ReadsAsExpected) {
  const fs::path sample = samples() / GetParam().sample;
  const fs::path expected_path = sample / "expected.json";
  ASSERT_TRUE(fs::is_directory(sample)) << sample;
  ASSERT_TRUE(fs::exists(expected_path)) << expected_path;
  // The committed form is laid out for reading; the ordered value keeps its members' order.
  const std::string expected = nlohmann::ordered_json::parse(read_file(expected_path)).dump();
  const auto conversation = GetParam().read(sample);
  ASSERT_TRUE(conversation) << conversation.error();
  EXPECT_EQ(write_conversation_json(*conversation), expected);
}

// Every sample folder has its row, so a sample added without one cannot go unread.
TEST(GoldenSampleFolders, EachHasARow) {
  for (const auto& source : fs::directory_iterator(samples()))
    for (const auto& sample : fs::directory_iterator(source.path())) {
      const std::string name = source.path().filename().string() + "/" + sample.path().filename().string();
      EXPECT_TRUE(std::ranges::any_of(kCases, [&](const GoldenCase& c) { return name == c.sample; })) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, GoldenSamples, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                           std::string name = info.param.sample;
                           std::ranges::replace_if(name, [](char c) { return c == '/' || c == '-'; }, '_');
                           return name;
                         });

}  // namespace
}  // namespace orvale::ingest
