#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "orvale-ingest/sources/whatsapp/text_files.hpp"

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

}  // namespace
}  // namespace orvale::ingest
