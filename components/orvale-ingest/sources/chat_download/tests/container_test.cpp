/*
 * Tests how downloads are opened from their containers: the member-name filter, tar and zip member
 * reading, loose files given to open_chat_download, and folder listing. Each case builds its input
 * in memory or in a ScratchFolder and checks the kept member names and bytes, or the error a
 * broken input gives. Damaged archives give kCouldNotOpenExport and inputs holding nothing
 * recognisable give kNotAChatDownload. A missing or unreadable folder gives an Io error naming the
 * folder.
 */
#include <gtest/gtest.h>

#include "download_fixtures.hpp"
#include "orvale-ingest/testing/zip_builder.hpp"

namespace orvale::ingest {
namespace {

namespace fs = std::filesystem;
using test::member_names;
using test::member_text;
using test::ScratchFolder;
using test::TarRecord;
using test::tar_bytes;
using Names = std::vector<std::string>;

// A one-chat Telegram export with one message, the readable member throughout; its literal
// "personal_chat" text is what the damaged-zip test alters.
constexpr std::string_view kTelegramChat =
    R"({"name":"Ann","type":"personal_chat","id":7,"messages":[{"id":1,"type":"message","date_unixtime":"100","from":"Ann","from_id":"user7","text":"hi"}]})";

// EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function returning a value.
// On failure an empty File is handed on, and the later checks fail.
zip::File opened(const fs::path& path) {
  auto file = zip::open_file(path);
  EXPECT_TRUE(file.has_value());
  return file ? std::move(*file) : zip::File();
}

TEST(MemberFilter, Cases) {
  const struct {
    std::string_view name;
    bool kept;
  } cases[] = {
      {"a/result.json", true},       {"A/RESULT.JSON", true},         {"backup.XML", true},
      {"photo.jpg", false},          {"data/direct-messages.js", true}, {"direct-messages-group-part12.js", true},
      {"direct-messages-part.js", false}, {"account.js", true},      {"Account.js", false},
      {"x/MESSAGES.CSV", true},      {"messages.csv.bak", false},     {"connections.csv", false},
      {"json", false},               {"a.json/b.txt", false},
  };
  // The table's rules: result.json, XML files and messages.csv pass in any folder and letter case,
  // but account.js only in lower case. direct-messages-part.js is refused while
  // direct-messages-group-part12.js passes, and a suffix after the name or a folder named like a
  // file does not count.
  for (const auto& c : cases) EXPECT_EQ(is_chat_download_member(c.name), c.kept) << c.name;
}

TEST(Tar, UstarPrefixLongNamesAndSkippedRecords) {
  // Records give name, content and type flag, then optionally a ustar prefix and the size field's
  // text. The expected result keeps only the '0' and '\0' records. The directory, the symlink, the
  // GNU long-name record with the record it names, and the jpg the filter refuses are all absent,
  // and the prefix is joined before the name.
  const std::string tar = tar_bytes({
      {"inbox/message_1.json", "{}", '0', "messages"},
      {"folder/", "", '5'},
      {"././@LongLink", std::string(120, 'a') + ".json", 'L'},
      {std::string(96, 'a') + ".jso", "long", '0'},  // the long name's 100-byte cut
      {"photo.jpg", "JPEG", '0'},
      {"link.json", "", '2'},
      {"old.json", "old", '\0'},
  });
  const auto members = read_tar_members(tar);
  ASSERT_TRUE(members) << test::error_text(members);
  EXPECT_EQ(member_names(*members), (Names{"messages/inbox/message_1.json", "old.json"}));
  EXPECT_EQ(member_text(*members, 0), "{}");
  EXPECT_EQ(member_text(*members, 1), "old");
}

TEST(Tar, Failures) {
  const std::string good = tar_bytes({{"a.json", "{}"}});
  // The fifth field overrides the header's size text: a leading "+" or surrounding spaces are
  // accepted, while empty, sign-only, negative, non-octal and too-long values fail. good.substr(0,
  // 513) keeps the header and one of two data bytes. An archive without end blocks, or with 100
  // stray bytes after its first two blocks, still opens.
  const struct {
    const char* what;
    std::string bytes;
    bool ok;
  } cases[] = {
      {"size with a plus", tar_bytes({{"a.json", "{}", '0', "", "+2"}}), true},
      {"size with spaces", tar_bytes({{"a.json", "{}", '0', "", " 2 "}}), true},
      {"empty size", tar_bytes({{"a.json", "{}", '0', "", ""}}), false},
      {"lone plus", tar_bytes({{"a.json", "{}", '0', "", "+"}}), false},
      {"minus", tar_bytes({{"a.json", "{}", '0', "", "-2"}}), false},
      {"not octal", tar_bytes({{"a.json", "{}", '0', "", "9"}}), false},
      {"overflow", tar_bytes({{"a.json", "{}", '0', "", "77777777777777777777777"}}), false},
      {"data past the end", good.substr(0, 512 + 1), false},
      {"no end blocks", tar_bytes({{"a.json", "{}"}}, false), true},
      {"short tail", good.substr(0, 1024) + std::string(100, 'x'), true},
  };
  for (const auto& c : cases) {
    const auto members = read_tar_members(c.bytes);
    EXPECT_EQ(members.has_value(), c.ok) << c.what;
    if (!members) {
      // Every rejected archive reports the same kCouldNotOpenExport text.
      EXPECT_EQ(test::error_text(members), kCouldNotOpenExport) << c.what;
    }
  }
}

TEST(Tar, SizeLargerThanArchiveFailsAndSizeBeyondReach) {
  // The stated size reaches past the archive: rejected, nothing read beyond.
  const auto members = read_tar_members(tar_bytes({{"a.json", "{}", '0', "", "77777777777"}}));
  EXPECT_EQ(test::error_text(members), kCouldNotOpenExport);
}

TEST(Zip, BackslashNamesDirectoriesAndFilter) {
  ScratchFolder dir("zip");
  const fs::path path = dir.path() / "download.zip";
  // Backslash separators become "/", the directory entry and the jpg are dropped, and the kept
  // member's bytes come back unchanged.
  test::write_zip(path, {{"export\\result.json", std::string(kTelegramChat)},
                         {"export/", ""},
                         {"export\\photos\\p.jpg", "JPEG"},
                         {"messages\\inbox\\ann\\message_1.json", "{}"}});
  auto members = read_zip_members(opened(path));
  ASSERT_TRUE(members) << test::error_text(members);
  EXPECT_EQ(member_names(*members), (Names{"export/result.json", "messages/inbox/ann/message_1.json"}));
  EXPECT_EQ(member_text(*members, 0), kTelegramChat);

  // The Meta message file is recognised by its name before Telegram is tried; holding no message,
  // the download is empty rather than read as Telegram.
  EXPECT_EQ(test::error_text(open_chat_download("download.zip", opened(path))), "the conversation has no messages");
}

TEST(Zip, DamagedMemberAndNotAZip) {
  ScratchFolder dir("zipbad");
  const fs::path path = dir.path() / "download.zip";
  // The member is stored without deflate, so "personal_chat" appears verbatim in the file and can
  // be found and altered.
  test::write_zip(path, {{"result.json", std::string(kTelegramChat), std::nullopt, false, false}});
  // Flip one stored data byte: the CRC no longer matches when the member is read.
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::size_t at = bytes.find("personal_chat");
  ASSERT_NE(at, std::string::npos);
  bytes[at] = 'P';
  dir.write("damaged.zip", bytes);
  EXPECT_EQ(test::error_text(open_chat_download("damaged.zip", opened(dir.path() / "damaged.zip"))), kCouldNotOpenExport);

  // A file starting with "PK" is taken for a zip and fails as damaged, rather than being read as
  // the loose JSON after those two bytes.
  dir.write("pk.json", std::string("PK") + std::string(kTelegramChat));
  EXPECT_EQ(test::error_text(open_chat_download("pk.json", opened(dir.path() / "pk.json"))), kCouldNotOpenExport);
}

// The uncompressed size stated in both headers of the first member, made smaller or larger.
std::string with_stated_size(std::string bytes, std::int64_t delta) {
  // Reads four little-endian bytes at at, adds delta with wrap-around modulo 2^32, and writes them
  // back in the same order.
  const auto patch = [&bytes, delta](std::size_t at) {
    std::uint32_t size = 0;
    for (int i = 3; i >= 0; --i) size = size << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    size = static_cast<std::uint32_t>(static_cast<std::int64_t>(size) + delta);
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(size >> (8 * i) & 0xFF);
  };
  // In the zip format the uncompressed size lies 22 bytes into a local file header and 24 into a
  // central directory header. find patches the first header of each kind, the first member's.
  patch(bytes.find("PK\x03\x04") + 22);
  patch(bytes.find("PK\x01\x02") + 24);
  return bytes;
}

TEST(Zip, MemberThatDisagreesWithItsStatedSizeIsDamaged) {
  ScratchFolder dir("zipsize");
  // Runs for a deflated and a stored member. A size off by one either way must fail while the
  // unpatched copy opens, so only the patch causes the failure.
  for (const bool deflate : {true, false}) {
    const fs::path path = dir.path() / "download.zip";
    test::write_zip(path, {{"result.json", std::string(kTelegramChat), std::nullopt, false, deflate}});
    std::string bytes;
    {
      std::ifstream in(path, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    for (const std::int64_t delta : {-1, 1}) {
      dir.write("patched.zip", with_stated_size(bytes, delta));
      EXPECT_EQ(test::error_text(open_chat_download("patched.zip", opened(dir.path() / "patched.zip"))), kCouldNotOpenExport)
          << "deflate " << deflate << ", delta " << delta;
    }
    dir.write("unpatched.zip", bytes);
    EXPECT_TRUE(open_chat_download("unpatched.zip", opened(dir.path() / "unpatched.zip")));
  }
}

TEST(Zip, EncryptedMemberIsADamagedArchive) {
  ScratchFolder dir("zipenc");
  const fs::path path = dir.path() / "download.zip";
  // The third field is a password, so the member is written encrypted; it is refused with the
  // damaged-archive error.
  test::write_zip(path, {{"result.json", std::string(kTelegramChat), std::string("secret")}});
  EXPECT_EQ(test::error_text(open_chat_download("download.zip", opened(path))), kCouldNotOpenExport);
}

TEST(OpenFile, LooseTelegramResultAndShortFiles) {
  ScratchFolder dir("loose");
  // A loose file of any name is read when its content is a Telegram export; the numeric chat id 7
  // becomes thread id "7".
  const fs::path path = dir.write("whatever.json", kTelegramChat);
  auto imported = open_chat_download("whatever.json", opened(path));
  ASSERT_TRUE(imported) << test::error_text(imported);
  EXPECT_EQ(imported->app, ChatApp::telegram);
  ASSERT_EQ(imported->threads.size(), 1u);
  EXPECT_EQ(imported->threads[0].id, "7");

  // Shorter than a tar header: never a tar, whatever it says.
  const std::string short_tar = tar_bytes({{"a.json", "{}"}}).substr(0, 261);
  const fs::path short_path = dir.write("short.tar", short_tar);
  EXPECT_EQ(test::error_text(open_chat_download("short.tar", opened(short_path))), kNotAChatDownload);

  // An empty file is no chat download either.
  const fs::path empty = dir.write("empty.json", "");
  EXPECT_EQ(test::error_text(open_chat_download("empty.json", opened(empty))), kNotAChatDownload);
}

TEST(OpenFile, TarDownload) {
  ScratchFolder dir("tarfile");
  // The export lies in a subfolder beside a media file and is still found.
  const fs::path path =
      dir.write("download.tar", tar_bytes({{"export/result.json", std::string(kTelegramChat)}, {"media/a.jpg", "x"}}));
  auto imported = open_chat_download("download.tar", opened(path));
  ASSERT_TRUE(imported) << test::error_text(imported);
  EXPECT_EQ(imported->app, ChatApp::telegram);
}

TEST(Folder, HiddenEntriesOrderAndLinks) {
  ScratchFolder dir("folder");
  const fs::path root = dir.path() / "dl";
  // Hidden files and folders, notes.txt and the file behind the symlinked folder must all be
  // absent from the result.
  dir.write("dl/b/result.json", "{}");
  dir.write("dl/a/x.json", "{}");
  dir.write("dl/a/z/deep.json", "{}");
  dir.write("dl/top.xml", "<x/>");
  dir.write("dl/.hidden.json", "{}");
  dir.write("dl/.git/config.json", "{}");
  dir.write("dl/notes.txt", "text");
  dir.write("outside/linked.json", "{}");
  // The link points outside the download; its linked.json must not appear.
  fs::create_directory_symlink(dir.path() / "outside", root / "linked");
  const auto members = list_chat_download_members(root);
  ASSERT_TRUE(members) << test::error_text(members);
  // Depth first, the last folder pushed listed first; entries by name bytes.
  EXPECT_EQ(member_names(*members), (Names{"top.xml", "b/result.json", "a/x.json", "a/z/deep.json"}));
}

TEST(Folder, EmptyOrHiddenOnlyIsRejectedAndMissingIsIo) {
  ScratchFolder dir("emptyfolder");
  // A folder whose only file is hidden is no chat download, even though that file has one-chat
  // content.
  dir.write("dl/.hidden.json", R"({"messages":[],"type":"x"})");
  EXPECT_EQ(test::error_text(list_chat_download_folder(dir.path() / "dl")), kNotAChatDownload);

  // A missing folder is an Io error naming that folder.
  const auto missing = list_chat_download_folder(dir.path() / "missing");
  ASSERT_FALSE(missing);
  const auto* io = missing.error().get_if<IngestError::Io>();
  ASSERT_NE(io, nullptr);
  EXPECT_EQ(io->path, dir.path() / "missing");
}

TEST(Folder, UnreadableFileFailsWithTheFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  ScratchFolder dir("unreadable");
  const fs::path file = dir.write("dl/result.json", kTelegramChat);
  // With every permission removed the file cannot be read; the Io error names the folder, not the
  // file.
  fs::permissions(file, fs::perms::none);
  const auto imported = list_chat_download_folder(dir.path() / "dl");
  ASSERT_FALSE(imported);
  const auto* io = imported.error().get_if<IngestError::Io>();
  ASSERT_NE(io, nullptr) << test::error_text(imported);
  EXPECT_EQ(io->path, dir.path() / "dl");
}

}  // namespace
}  // namespace orvale::ingest
