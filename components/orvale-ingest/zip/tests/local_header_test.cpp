#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/zip/zip_archive.hpp"

namespace orvale::ingest::zip {
namespace {

namespace fs = std::filesystem;

// CRC-32 as zip uses it (reflected, polynomial 0xEDB88320), bit by bit: members here are tiny.
std::uint32_t crc32_of(std::string_view data) {
  std::uint32_t crc = 0xFFFF'FFFF;
  for (const char c : data) {
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB8'8320 : crc >> 1;
  }
  return ~crc;
}

void put(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// Writes stored members by hand, so that a test can state every field, where libzip's writer
// would choose for itself: a member's local header offset in its ZIP64 extra field, a damaged
// local header, an archive comment.
struct HandMadeZip {
  struct Member {
    std::string name;
    std::string data;
    bool zip64_offset = false;  // the directory defers the local header offset to the ZIP64 field
    std::string local_signature = "PK\x03\x04";
  };
  std::vector<Member> members;
  std::string comment;

  std::string bytes() const {
    std::string out;
    std::string directory;
    for (const Member& m : members) {
      const std::uint64_t offset = out.size();
      const std::uint32_t crc = crc32_of(m.data);
      out += m.local_signature;
      put(out, 20, 2), put(out, 0, 2), put(out, 0, 2), put(out, 0, 2), put(out, 0x21, 2);
      put(out, crc, 4), put(out, m.data.size(), 4), put(out, m.data.size(), 4);
      put(out, m.name.size(), 2), put(out, 0, 2);
      out += m.name + m.data;

      std::string extra;
      if (m.zip64_offset) put(extra, 0x0001, 2), put(extra, 8, 2), put(extra, offset, 8);
      directory += "PK\x01\x02";
      put(directory, 45, 2), put(directory, 45, 2), put(directory, 0, 2), put(directory, 0, 2), put(directory, 0, 2);
      put(directory, 0x21, 2), put(directory, crc, 4), put(directory, m.data.size(), 4), put(directory, m.data.size(), 4);
      put(directory, m.name.size(), 2), put(directory, extra.size(), 2), put(directory, 0, 2);
      put(directory, 0, 2), put(directory, 0, 2), put(directory, 0, 4);
      put(directory, m.zip64_offset ? 0xFFFF'FFFF : offset, 4);
      directory += m.name + extra;
    }
    const std::uint64_t directory_offset = out.size();
    out += directory;
    out += std::string("PK\x05\x06", 4);
    put(out, 0, 2), put(out, 0, 2), put(out, members.size(), 2), put(out, members.size(), 2);
    put(out, directory.size(), 4), put(out, directory_offset, 4), put(out, comment.size(), 2);
    out += comment;
    return out;
  }
};

class LocalHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = fs::temp_directory_path() / ("orvale-zip-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".zip");
  }
  void TearDown() override { fs::remove(path_); }

  // Whether each member's local header is readable, as the opened archive says.
  std::vector<bool> readable(const HandMadeZip& zip) {
    std::ofstream(path_, std::ios::binary) << zip.bytes();
    auto archive = Archive::open(path_);
    EXPECT_TRUE(archive) << (archive ? "" : archive.error().message());
    std::vector<bool> out;
    if (!archive) return out;
    for (std::uint64_t i = 0; i < archive->size(); ++i) out.push_back(archive->local_header_readable(i));
    // A readable header leads libzip to the member's own bytes.
    for (std::uint64_t i = 0; i < archive->size(); ++i) {
      if (!out[i]) continue;
      auto reader = archive->open_member(i);
      EXPECT_TRUE(reader) << i;
      if (!reader) continue;
      std::string data(64, '\0');
      const auto n = reader->read(std::span(data.data(), data.size()));
      EXPECT_EQ(n ? data.substr(0, *n) : "(read failed)", zip.members[i].data) << i;
    }
    return out;
  }

  fs::path path_;
};

TEST_F(LocalHeaderTest, WhichHeadersCanBeRead) {
  struct Case {
    const char* name;
    HandMadeZip zip;
    std::vector<bool> expected;
  };
  const std::vector<Case> cases{
      {"sound members", {{{"a.txt", "first"}, {"b/c.jpg", "second"}}, ""}, {true, true}},
      {"offset in the ZIP64 field", {{{"a.txt", "first"}, {"b.txt", "second", true}}, ""}, {true, true}},
      {"damaged signature", {{{"a.txt", "first", false, "PK\x03\x05"}, {"b.txt", "second"}}, ""}, {false, true}},
      {"damaged signature, ZIP64 offset", {{{"a.txt", "first"}, {"b.txt", "second", true, "XXXX"}}, ""},
       {true, false}},
      // An end-of-directory signature inside the archive comment is not taken for the real one.
      {"end signature in the comment",
       {{{"a.txt", "first"}}, std::string("PK\x05\x06", 4) + std::string(18, '\0')}, {true}},
  };
  for (const auto& c : cases) EXPECT_EQ(readable(c.zip), c.expected) << c.name;
}

}  // namespace
}  // namespace orvale::ingest::zip
