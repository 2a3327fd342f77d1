/*
 * Checks read_whatsapp_export, which takes a folder, a plain file or a zip archive, picks the chat
 * text and returns its bytes with where the media lie. It also checks the helpers plain_entry_name
 * and extract_zip_entry. Each test works in its own temporary folder from the fixture, writing
 * real files, FIFOs, links and zips through write_zip. Failures go through cause, which requires
 * an Io error naming the path and returns its error code for comparison with ExportFault values or
 * zip category codes.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "orvale-ingest/sources/whatsapp/export_error.hpp"
#include "orvale-ingest/sources/whatsapp/export_files.hpp"
#include "orvale-ingest/testing/zip_builder.hpp"

namespace orvale::ingest {
namespace {

namespace fs = std::filesystem;
using test::write_zip;
using test::ZipMemberSpec;

constexpr std::string_view kChat = "[1/2/23, 9:05:07 PM] Ann: Hi\n";

class ExportFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name carries the process id and the test name, so concurrent runs and tests do
    // not share it. Stale contents are removed first.
    dir_ = fs::temp_directory_path() / ("orvale-wa-export-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path write(const fs::path& relative, std::string_view bytes) {
    const fs::path path = dir_ / relative;
    fs::create_directories(path.parent_path());
    // Binary mode stores the bytes unchanged, byte-order marks and CRs included.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  fs::path zip(const fs::path& relative, const std::vector<ZipMemberSpec>& members) {
    const fs::path path = dir_ / relative;
    fs::create_directories(path.parent_path());
    // ZipMemberSpec gives the name and contents, then optionally a password, a link flag that
    // makes the contents the link target, and a flag that stores the data uncompressed when false.
    write_zip(path, members);
    return path;
  }

  fs::path dir_;
};

// The cause of an `Io` failure, checked to name `path`.
std::error_code cause(const std::expected<WhatsAppExport, IngestError>& result, const fs::path& path) {
  EXPECT_FALSE(result);
  if (result) return {};
  // get_if gives null unless the error is Io. An empty error code is then returned, so the
  // caller's comparison fails as well.
  const auto* io = result.error().get_if<IngestError::Io>();
  EXPECT_NE(io, nullptr) << display_error_text(result.error());
  if (io == nullptr) return {};
  EXPECT_EQ(io->path, path);
  return io->source;
}

// std::get throws unless the media is a zip, so this is called only on zip results.
const ZipMembers& members_of(const WhatsAppExport& e) { return std::get<ExportMedia::Zip>(e.media.value).members; }

TEST_F(ExportFilesTest, FolderChoosesTheChatText) {
  // In a folder, "_chat.txt" wins over other texts and a single other text is taken. Names
  // starting with "._" are skipped, subfolders are not searched, and the media folder is the given
  // folder.
  write("both/_chat.txt", "chat");
  write("both/notes.txt", "notes");
  write("one/WhatsApp Chat with Ann.txt", "ann");
  write("one/IMG-1.jpg", "jpeg");
  write("one/._resource.txt", "fork");
  write("one/deeper/_chat.txt", "not searched");
  struct Case {
    const char* folder;
    const char* text;
  };
  for (const Case c : {Case{"both", "chat"}, Case{"one", "ann"}}) {
    const auto result = read_whatsapp_export(dir_ / c.folder);
    ASSERT_TRUE(result) << c.folder << ": " << display_error_text(result.error());
    EXPECT_EQ(result->text, c.text);
    EXPECT_EQ(result->media, (ExportMedia{ExportMedia::Folder{dir_ / c.folder}}));
  }
}

TEST_F(ExportFilesTest, FolderWithoutOneChatText) {
  write("two/a.txt", "a");
  write("two/b.txt", "b");
  write("forks/._chat.txt", "fork");
  zip("forks/export.zip", {{"_chat.txt", std::string(kChat)}});  // a zip in a folder is not opened
  zip("only-zip/export.zip", {{"_chat.txt", std::string(kChat)}});
  fs::create_directories(dir_ / "empty");
  // A folder with two texts but no "_chat.txt", one with only a "._" file, one with only a zip,
  // and an empty one all fail with no_chat_text_in_folder naming the folder.
  for (const char* folder : {"two", "forks", "only-zip", "empty"}) {
    EXPECT_EQ(cause(read_whatsapp_export(dir_ / folder), dir_ / folder), ExportFault::no_chat_text_in_folder) << folder;
  }
}

TEST_F(ExportFilesTest, FilesByExtension) {
  // The extension is compared without regard to case.
  zip("EXPORT.ZIP", {{"_chat.txt", std::string(kChat)}});
  const auto zipped = read_whatsapp_export(dir_ / "EXPORT.ZIP");
  ASSERT_TRUE(zipped) << display_error_text(zipped.error());
  EXPECT_EQ(zipped->text, kChat);
  EXPECT_EQ(std::get<ExportMedia::Zip>(zipped->media.value).path, dir_ / "EXPORT.ZIP");

  // Bytes are handed on as stored: no decoding, the byte-order mark and carriage returns kept.
  const std::string raw = "\xEF\xBB\xBF[1/2/23, 9:05 PM] Ann: \xFF\r\n";
  write("chat.log", raw);
  const auto log = read_whatsapp_export(dir_ / "chat.log");
  ASSERT_TRUE(log);
  EXPECT_EQ(log->text, raw);
  // For a plain file, the media folder is the file's parent folder.
  EXPECT_EQ(log->media, (ExportMedia{ExportMedia::Folder{dir_}}));

  // Only the extension "zip" makes a zip: these are read as chat text.
  write("notes.zipx", "x");
  write("zip", "y");
  EXPECT_EQ(read_whatsapp_export(dir_ / "notes.zipx")->text, "x");
  EXPECT_EQ(read_whatsapp_export(dir_ / "zip")->text, "y");
}

TEST_F(ExportFilesTest, BareFileNameHasAnEmptyMediaFolder) {
  write("_chat.txt", "chat");
  const fs::path before = fs::current_path();
  // This switches into the folder so the argument has no parent. The working folder is restored
  // before any assertion can end the test.
  fs::current_path(dir_);
  const auto result = read_whatsapp_export("_chat.txt");
  fs::current_path(before);
  ASSERT_TRUE(result);
  // The parent of a bare name is the empty path, kept as it is.
  EXPECT_EQ(result->media, (ExportMedia{ExportMedia::Folder{fs::path()}}));
}

TEST_F(ExportFilesTest, SystemFailuresNameThePath) {
  const fs::path missing = dir_ / "missing.txt";
  const auto result = read_whatsapp_export(missing);
  EXPECT_EQ(cause(result, missing), std::errc::no_such_file_or_directory);
  // The displayed text is "cannot read ", the path, ": " and the system's message for the code.
  EXPECT_EQ(display_error_text(result.error()), "cannot read " + missing.string() + ": No such file or directory");
  // A missing zip gives the same cause, so the archive branch reports system failures the same
  // way.
  EXPECT_EQ(cause(read_whatsapp_export(dir_ / "missing.zip"), dir_ / "missing.zip"), std::errc::no_such_file_or_directory);
}

TEST_F(ExportFilesTest, OnlyRegularFilesAreRead) {
  const fs::path fifo = dir_ / "_chat.txt";
  const fs::path zipped_fifo = dir_ / "export.zip";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(zipped_fifo.c_str(), 0600), 0);
  // A reader that opened a FIFO would wait for a writer for ever; after five seconds writers come
  // and go at once, so that such a reader ends, with an empty text, instead of hanging the test.
  std::atomic<bool> done = false;
  // The loop ticks every 100 ms. From the 50th tick on, it opens each FIFO for writing without
  // blocking and closes it at once. With no reader such an open simply fails, so the writer
  // affects only a reader already stuck on the FIFO.
  std::thread writer([&] {
    for (int tick = 0; !done; ++tick) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (tick < 50) continue;
      for (const auto& path : {fifo, zipped_fifo}) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
      }
    }
  });
  // A FIFO under the chat-text name, a FIFO with a zip name, and a character device are each
  // rejected with not_a_regular_file naming the path.
  for (const fs::path& path : {fifo, zipped_fifo, fs::path("/dev/null")}) {
    EXPECT_EQ(cause(read_whatsapp_export(path), path), ExportFault::not_a_regular_file) << path;
  }
  // The writer is stopped only after the reads, so a stuck read could still be released.
  done = true;
  writer.join();
  EXPECT_EQ(std::error_code(ExportFault::not_a_regular_file).message(), "not a regular file");
  // In a folder only regular files count as chat text.
  EXPECT_EQ(cause(read_whatsapp_export(dir_), dir_), ExportFault::no_chat_text_in_folder);
}

TEST_F(ExportFilesTest, ZipMemberFilter) {
  // Dropped: the __MACOSX entries, names starting with "._", the folder entry, the backslash name,
  // the drive-letter name, "a/.." and the link. Kept under their last component: the "../.." path,
  // the absolute path, and " spaced.pdf " trimmed.
  const auto path = zip("export.zip", {
                                          {"__MACOSX/Chat/._chat.txt", "fork"},
                                          {"Chat/", ""},
                                          {"Chat/_chat.txt", std::string(kChat)},
                                          {"a/IMG-1.jpg", "first"},
                                          {"b/IMG-1.jpg", "second!"},
                                          {"Chat\\evil.txt", "backslash"},
                                          {"../../escape.opus", "up"},
                                          {"/abs/PTT-1.opus", "absolute"},
                                          {"C:drive.jpg", "drive"},
                                          {"a/..", "dots"},
                                          {"a/ spaced.pdf ", "pdf"},
                                          {"link.jpg", "/etc/passwd", std::nullopt, true},
                                          {"__MACOSX/ghost.jpg", "mac"},
                                          {"._fork.jpg", "fork"},
                                      });
  const auto result = read_whatsapp_export(path);
  ASSERT_TRUE(result) << display_error_text(result.error());
  EXPECT_EQ(result->text, kChat);
  const ZipMembers& members = members_of(*result);
  std::vector<std::string> names;
  for (const auto& [name, member] : members) names.push_back(name);
  // Only last path components enter the map, so no name can lead out of a folder.
  EXPECT_EQ(names, (std::vector<std::string>{"IMG-1.jpg", "PTT-1.opus", "_chat.txt", "escape.opus", "spaced.pdf"}));
  // index is the member's position in the archive: 2 for Chat/_chat.txt, counting the __MACOSX
  // fork and the folder entry.
  EXPECT_EQ(members.at("_chat.txt").index, 2u);
  EXPECT_EQ(members.at("_chat.txt").size, kChat.size());
  // Two members end in IMG-1.jpg, and the size and CRC-32 show the entry holds the second member's
  // seven bytes.
  const ZipMember picture = members.at("IMG-1.jpg");
  EXPECT_EQ(picture.index, 4u);  // the later of the two
  EXPECT_EQ(picture.size, 7u);
  EXPECT_EQ(picture.crc32, 0xaab3393eu);  // CRC-32 of "second!"
}

TEST_F(ExportFilesTest, ZipChatTextChoice) {
  struct Case {
    const char* name;
    std::vector<ZipMemberSpec> members;
    std::optional<std::string> text;  // none: "no chat text in the export"
  };
  // A member named "_chat.txt" in any folder wins over other texts. Otherwise exactly one member
  // ending in .txt, in either case, must remain after filtering. So two texts, or only members the
  // filter drops (backslash names, forks, links), give no_chat_text_in_export.
  const std::vector<Case> cases{
      {"_chat.txt wins over other texts", {{"notes.txt", "n"}, {"x/_chat.txt", "c"}, {"z.txt", "z"}}, "c"},
      {"the only text in capitals", {{"_CHAT.TXT", "caps"}, {"IMG.jpg", "i"}}, "caps"},
      {"two texts, neither _chat.txt", {{"a.txt", "a"}, {"b.TXT", "b"}}, std::nullopt},
      {"backslash names only", {{"Chat\\_chat.txt", "c"}}, std::nullopt},
      {"only a resource fork", {{"__MACOSX/._chat.txt", "f"}}, std::nullopt},
      {"a linked chat text is not read", {{"_chat.txt", "/etc/passwd", std::nullopt, true}}, std::nullopt},
  };
  for (const auto& c : cases) {
    // Each case rewrites the same archive path.
    const auto path = zip("choice.zip", c.members);
    const auto result = read_whatsapp_export(path);
    if (c.text) {
      ASSERT_TRUE(result) << c.name << ": " << display_error_text(result.error());
      EXPECT_EQ(result->text, *c.text) << c.name;
    } else {
      EXPECT_EQ(cause(result, path), ExportFault::no_chat_text_in_export) << c.name;
    }
  }
  // An archive with no members at all: only the end-of-central-directory record.
  const auto empty = write("no-members.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  EXPECT_EQ(cause(read_whatsapp_export(empty), empty), ExportFault::no_chat_text_in_export);
}

TEST_F(ExportFilesTest, DamagedAndEncryptedZips) {
  const auto encrypted = zip("encrypted.zip", {{"_chat.txt", std::string(kChat), "secret"}});
  // An encrypted chat text is found but cannot be read, which is unreadable_chat_text rather than
  // not_a_zip.
  EXPECT_EQ(cause(read_whatsapp_export(encrypted), encrypted), ExportFault::unreadable_chat_text);

  const auto garbage = write("garbage.zip", "PK\x03\x04 this is not really a zip");
  // Bytes that only begin with the local-header signature, and an empty file, are both not_a_zip.
  EXPECT_EQ(cause(read_whatsapp_export(garbage), garbage), ExportFault::not_a_zip);
  const auto empty = write("empty.zip", "");
  EXPECT_EQ(cause(read_whatsapp_export(empty), empty), ExportFault::not_a_zip);

  // Cut before the central directory ends.
  const auto whole = zip("whole.zip", {{"_chat.txt", std::string(200, 'a')}});
  std::ifstream in(whole, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto cut = write("cut.zip", std::string_view(bytes).substr(0, bytes.size() - 10));
  EXPECT_EQ(cause(read_whatsapp_export(cut), cut), ExportFault::not_a_zip);

  // Stored data changed after the fact: the CRC-32 at the end of the member no longer matches.
  const auto stored = zip("stored.zip", {{"_chat.txt", std::string(kChat), std::nullopt, false, false}});
  std::ifstream stored_in(stored, std::ios::binary);
  std::string stored_bytes((std::istreambuf_iterator<char>(stored_in)), std::istreambuf_iterator<char>());
  const auto at = stored_bytes.find("Ann: Hi");
  ASSERT_NE(at, std::string::npos);
  stored_bytes[at] = 'B';
  const auto damaged = write("damaged.zip", stored_bytes);
  const auto error = cause(read_whatsapp_export(damaged), damaged);
  // The CRC mismatch comes back as a zip category code with the library's message, not as an
  // ExportFault.
  EXPECT_EQ(&error.category(), &zip::zip_category());
  EXPECT_EQ(error.message(), "CRC error");
}

TEST_F(ExportFilesTest, MembersWithADamagedLocalHeaderAreSkipped) {
  struct Case {
    const char* name;
    std::size_t at;  // from the start of the first member's local header
    std::string bytes;
  };
  // Offset 0 spoils the local-header signature. Offset 26 sets the file-name length to its
  // maximum, so the name runs past the end. Either way only the first member is skipped, not the
  // archive. So "other.txt" becomes the only text, and the other members keep their indexes.
  const std::vector<Case> cases{
      {"signature", 0, "XX"},
      {"name running past the end of the file", 26, "\xff\xff"},
  };
  for (const auto& c : cases) {
    const auto whole = zip("whole.zip", {{"Chat/_chat.txt", std::string(kChat), std::nullopt, false, false},
                                         {"Chat/other.txt", "the other text", std::nullopt, false, false},
                                         {"Chat/IMG-1.jpg", "jpeg", std::nullopt, false, false}});
    std::ifstream in(whole, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(bytes.starts_with("PK\x03\x04")) << c.name;
    bytes.replace(c.at, c.bytes.size(), c.bytes);
    const auto damaged = write("damaged.zip", bytes);
    const auto result = read_whatsapp_export(damaged);
    ASSERT_TRUE(result) << c.name << ": " << display_error_text(result.error());
    EXPECT_EQ(result->text, "the other text") << c.name;
    const ZipMembers& members = members_of(*result);
    EXPECT_FALSE(members.contains("_chat.txt")) << c.name;
    EXPECT_EQ(members.at("other.txt").index, 1u) << c.name;
    EXPECT_EQ(members.at("IMG-1.jpg").index, 2u) << c.name;
  }
}

TEST(PlainEntryName, Table) {
  struct Case {
    std::string_view name;
    std::optional<std::string> expected;
  };
  // An accepted name is one component, trimmed of ASCII, no-break and ideographic spaces. "._"
  // names and "..." pass here. Separators, "." and "..", blank names, a letter followed by a
  // colon, and an embedded NUL are refused. A colon after a digit is kept.
  const std::vector<Case> cases{
      {" photo.jpg ", "photo.jpg"},
      {"\xC2\xA0voice.opus\xE3\x80\x80", "voice.opus"},  // no-break and ideographic spaces
      {"._resource", "._resource"},
      {"...", "..."},
      {"a/b.jpg", std::nullopt},
      {"a\\b.jpg", std::nullopt},
      {"..", std::nullopt},
      {" . ", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"C:photo.jpg", std::nullopt},
      {"z:", std::nullopt},
      {std::string_view("a\0b", 3), std::nullopt},
      {"1:2.jpg", "1:2.jpg"},
  };
  for (const auto& c : cases) EXPECT_EQ(plain_entry_name(c.name), c.expected) << c.name;
}

class ExtractZipEntryTest : public ExportFilesTest {
 protected:
  zip::Archive open(const std::vector<ZipMemberSpec>& members) {
    auto archive = zip::Archive::open(zip("media.zip", members));
    EXPECT_TRUE(archive);
    return std::move(*archive);
  }
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(ExtractZipEntryTest, CopiesThroughThePartFile) {
  const std::string photo(100'000, 'p');
  const auto archive = open({{"_chat.txt", "c"}, {"x/IMG-1.jpg", photo}});
  const fs::path folder = dir_ / "media" / "deep";
  write("media/deep/copy.part", "stale bytes of an earlier attempt");
  // extract_zip_entry takes the member index, the size the data must have, the folder and the
  // target. It writes to the target's name with ".part" in place of the extension, overwriting a
  // stale file there, and leaves only the target afterwards.
  ASSERT_TRUE(extract_zip_entry(archive, 1, photo.size(), folder, folder / "copy.jpg"));
  EXPECT_EQ(read(folder / "copy.jpg"), photo);
  EXPECT_FALSE(fs::exists(folder / "copy.part"));

  // For a target with no extension, the part name is the whole name plus ".part", and it too is
  // gone afterwards.
  ASSERT_TRUE(extract_zip_entry(archive, 0, 1, folder, folder / "no-extension"));
  EXPECT_EQ(read(folder / "no-extension"), "c");
  EXPECT_FALSE(fs::exists(folder / "no-extension.part"));
}

TEST_F(ExtractZipEntryTest, FailuresLeaveNoFileBehind) {
  const auto archive = open({{"IMG-1.jpg", "12345"}, {"secret.jpg", "s", "pw"}});
  const fs::path folder = dir_ / "media";
  struct Case {
    const char* name;
    std::uint64_t index;
    std::uint64_t size;
    std::error_code error;
  };
  // A stated size that differs from the data in either direction gives short_entry. An encrypted
  // member and an index past the end give zip codes. In no case is the target or its .part left
  // behind.
  const std::vector<Case> cases{
      {"stated size larger than the data", 0, 6, ExportFault::short_entry},
      {"stated size smaller than the data", 0, 4, ExportFault::short_entry},
      {"encrypted member", 1, 1, zip::make_zip_error(ZIP_ER_NOPASSWD)},
      {"no such member", 7, 1, zip::make_zip_error(ZIP_ER_INVAL)},
  };
  for (const auto& c : cases) {
    const auto result = extract_zip_entry(archive, c.index, c.size, folder, folder / "photo.jpg");
    ASSERT_FALSE(result) << c.name;
    EXPECT_EQ(result.error(), c.error) << c.name << ": " << result.error().message();
    EXPECT_FALSE(fs::exists(folder / "photo.jpg")) << c.name;
    EXPECT_FALSE(fs::exists(folder / "photo.part")) << c.name;
  }
  // ExportFault converts to std::error_code, so it compares directly with the codes the reader
  // returns.
  EXPECT_EQ(ExportFault::short_entry, std::error_code(ExportFault::short_entry));
  EXPECT_EQ(std::error_code(ExportFault::short_entry).message(), "short entry");
}

TEST_F(ExtractZipEntryTest, NeverWritesThroughALink) {
  const auto archive = open({{"IMG-1.jpg", "12345"}});
  const fs::path folder = dir_ / "media";
  const fs::path outside = write("outside.txt", "keep me");
  fs::create_directories(folder);
  // A link already at the .part name points outside the media folder. Extraction must fail, the
  // outside file must keep its bytes, and no link may remain at that name.
  fs::create_symlink(outside, folder / "photo.part");
  const auto result = extract_zip_entry(archive, 0, 5, folder, folder / "photo.jpg");
  ASSERT_FALSE(result);
  EXPECT_EQ(read(outside), "keep me");
  EXPECT_FALSE(fs::exists(folder / "photo.jpg"));
  EXPECT_FALSE(fs::is_symlink(folder / "photo.part"));
}

}  // namespace
}  // namespace orvale::ingest
