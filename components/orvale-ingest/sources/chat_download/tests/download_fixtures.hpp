/*
 * Test helpers for chat downloads. ScratchFolder gives each test its own temporary directory and
 * removes it on destruction. tar_bytes lays out ustar archives byte by byte, and its TarRecord
 * fields let tests produce unusual names, types, prefixes and size fields. The remaining functions
 * turn ChatMembers and threads into plain vectors, render failures as text, and build message
 * fixtures.
 */
#pragma once
// Downloads written by the chat-download tests: a scratch folder, tars from a small ustar writer,
// stand-in readers that record what they were given.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orvale-ingest/sources/chat_download/chat_download.hpp"

namespace orvale::ingest::test {

namespace fs = std::filesystem;

class ScratchFolder {
 public:
  // The path combines the tag, the process id and the current test's name, so concurrent runs and
  // different tests do not collide. Anything left from an earlier run is removed first. This
  // relies on current_test_info(), so the folder must be created inside a running test.
  explicit ScratchFolder(std::string_view tag) {
    path_ = fs::temp_directory_path() /
            ("orvale-chatdl-" + std::string(tag) + "-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  // Parent folders are created as needed. Binary mode writes the bytes unchanged.
  fs::path write(const fs::path& relative, std::string_view bytes) const {
    const fs::path file = path_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

 private:
  fs::path path_;
};

// One tar header record and its data.
struct TarRecord {
  TarRecord(std::string name_, std::string data_, char type_ = '0', std::string prefix_ = {},
            std::optional<std::string> size_field_ = std::nullopt)
      : name(std::move(name_)), data(std::move(data_)), type(type_), prefix(std::move(prefix_)),
        size_field(std::move(size_field_)) {}
  std::string name;
  std::string data;
  char type = '0';
  std::string prefix;
  std::optional<std::string> size_field;  // written as it stands instead of the data's octal size
};

// Header fields sit at ustar offsets: name at 0 (up to 100 bytes), mode at 100, size at 124, type
// flag at 156, magic at 257, version at 263, prefix at 345 (up to 155). A 600-byte record gets
// size "00000001130" and 424 bytes of padding, ending on a 1024-byte boundary.
inline std::string tar_bytes(const std::vector<TarRecord>& records, bool end_blocks = true) {
  std::string out;
  for (const TarRecord& r : records) {
    std::string header(512, '\0');
    header.replace(0, std::min<std::size_t>(r.name.size(), 100), r.name.substr(0, 100));
    header.replace(100, 7, "0000644");
    char size[13];
    // Eleven octal digits plus the terminating NUL fit the 13-byte buffer.
    std::snprintf(size, sizeof size, "%011llo", static_cast<unsigned long long>(r.data.size()));
    const std::string size_text = r.size_field.value_or(size);
    header.replace(124, std::min<std::size_t>(size_text.size(), 12), size_text.substr(0, 12));
    header[156] = r.type;
    header.replace(257, 6, std::string("ustar\0", 6));
    header.replace(263, 2, "00");
    header.replace(345, std::min<std::size_t>(r.prefix.size(), 155), r.prefix.substr(0, 155));
    // The checksum is computed with its own field as spaces.
    header.replace(148, 8, "        ");
    unsigned sum = 0;
    for (const char c : header) sum += static_cast<unsigned char>(c);
    char checksum[8];
    std::snprintf(checksum, sizeof checksum, "%06o", sum);
    header.replace(148, 7, std::string(checksum, 6) + '\0');
    out += header;
    out += r.data;
    out.append((512 - r.data.size() % 512) % 512, '\0');
  }
  // Two zero blocks end an archive. Passing false omits them so tests can build archives that stop
  // short.
  if (end_blocks) out.append(1024, '\0');
  return out;
}

inline std::vector<std::string> member_names(const ChatMembers& members) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < members.size(); ++i) names.push_back(members.name(i));
  return names;
}

inline std::string member_text(const ChatMembers& members, std::size_t index) {
  auto bytes = members.bytes(index);
  // A missing member records a test failure but yields "", so the caller keeps running.
  EXPECT_TRUE(bytes.has_value());
  return bytes ? std::string(bytes->view()) : std::string();
}

inline std::vector<std::string> message_ids(const ChatThread& thread) {
  std::vector<std::string> ids;
  for (const auto& m : thread.messages) ids.push_back(m.id);
  return ids;
}

// The display text of a failed result ("" when it succeeded).
template <class T> std::string error_text(const ChatResult<T>& result) {
  return result ? std::string() : display_error_text(result.error());
}

inline ChatMessage message(std::string id, std::string sender, std::string text, UtcSecond at, bool unsent = false,
                           bool edited = false, MessageKind kind = MessageKind::text) {
  // ChatMessage takes edited before unsent, while this function takes unsent first, hence the
  // swapped order here.
  return ChatMessage{std::move(id), std::move(sender), std::move(text), at, edited, unsent, kind};
}

// A one-thread download whose reader gives one message.
inline ChatDownload one_message_download(std::string thread = "t1") {
  ChatDownload d;
  ChatThread t;
  t.id = std::move(thread);
  t.messages.push_back(message("1", "ann", "hi", 100));
  d.threads.push_back(std::move(t));
  return d;
}

}  // namespace orvale::ingest::test
