#include <dirent.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <fstream>
#include <set>

#include "orvale-ingest/sources/whatsapp/text_files.hpp"

// The test binary's own readdir stands in front of the C library's (the standard library's
// folder listing calls it through the dynamic linker), so that a listing can fail part-way as a
// failing disk would make it. Inactive unless a test arms it.
namespace {
std::atomic<int> entries_before_failure{-1};
}  // namespace

extern "C" struct dirent* readdir(DIR* dir) {
  using Readdir = struct dirent* (*)(DIR*);
  static const auto next = reinterpret_cast<Readdir>(::dlsym(RTLD_NEXT, "readdir"));
  const int left = entries_before_failure.load();
  if (left < 0) return next(dir);
  if (left == 0) {
    errno = EIO;
    return nullptr;
  }
  struct dirent* entry = next(dir);
  const std::string_view name = entry != nullptr ? entry->d_name : "";
  if (entry != nullptr && name != "." && name != "..") entries_before_failure.store(left - 1);
  return entry;
}

namespace orvale::ingest {
namespace {

namespace fs = std::filesystem;

class TextFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("orvale-wa-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void touch(const std::string& name) { std::ofstream(dir_ / name) << "x"; }

  fs::path dir_;
};

std::set<std::string> names(const std::vector<fs::path>& paths) {
  std::set<std::string> out;
  for (const auto& p : paths) out.insert(p.filename().string());
  return out;
}

TEST_F(TextFilesTest, KeepsOnlyChatTextFiles) {
  touch("Chat.TXT");
  touch("._Chat.txt");
  touch("notes.md");
  touch("WhatsApp Chat with Ann.txt");
  touch(".txt");  // a hidden file whose whole name is the extension still ends with it
  touch("\xff\xfe.txt");
  fs::create_directory(dir_ / "old.txt");
  std::ofstream(dir_ / "old.txt" / "inner.txt") << "x";
  fs::create_symlink(dir_ / "Chat.TXT", dir_ / "link.txt");
  const auto files = whatsapp_text_files(dir_);
  ASSERT_TRUE(files);
  EXPECT_EQ(names(*files), (std::set<std::string>{"Chat.TXT", "WhatsApp Chat with Ann.txt", ".txt"}));
  for (const auto& p : *files) EXPECT_EQ(p.parent_path(), dir_);
}

TEST_F(TextFilesTest, AnEmptyFolderGivesNothingAndAMissingOneFails) {
  const auto empty = whatsapp_text_files(dir_);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  const auto missing = whatsapp_text_files(dir_ / "absent");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind(), IngestError::Kind::NotFound);
  touch("file.txt");
  EXPECT_FALSE(whatsapp_text_files(dir_ / "file.txt"));  // a file is no folder
}

TEST_F(TextFilesTest, AListingThatFailsPartWayFails) {
  touch("_chat.txt");
  touch("notes.txt");
  entries_before_failure.store(1);
  const auto files = whatsapp_text_files(dir_);
  const bool armed_reader_was_used = entries_before_failure.load() == 0;
  entries_before_failure.store(-1);
  ASSERT_TRUE(armed_reader_was_used) << "the listing did not go through readdir";
  ASSERT_FALSE(files);
  ASSERT_EQ(files.error().kind(), IngestError::Kind::Io);
  EXPECT_EQ(files.error().get_if<IngestError::Io>()->source, std::errc::io_error);
  EXPECT_EQ(files.error().get_if<IngestError::Io>()->path, dir_);
}

}  // namespace
}  // namespace orvale::ingest
