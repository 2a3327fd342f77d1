#pragma once
// The members of a chat download: their names in the order they were met, and their bytes, read
// when a rule first needs them (a mapped file, a slice of a mapped tar, an inflated zip member) and
// released with the last `MemberBytes` that views them.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orvale-ingest/sources/chat_download/records.hpp"

namespace orvale::ingest {

namespace zip {
class Archive;
}

// A member's bytes, kept alive while this value (or a copy) lives.
class MemberBytes {
 public:
  MemberBytes() = default;
  MemberBytes(std::string_view view, std::shared_ptr<const void> owner) : view_(view), owner_(std::move(owner)) {}
  static MemberBytes owning(std::string bytes);
  std::string_view view() const noexcept { return view_; }

 private:
  std::string_view view_;
  std::shared_ptr<const void> owner_;
};

// A read-only memory map of a whole file (an empty file maps to no bytes).
class MappedFile {
 public:
  static ChatResult<std::shared_ptr<const MappedFile>> map(int fd, const std::filesystem::path& error_path);
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();
  std::string_view bytes() const noexcept { return {data_, size_}; }

 private:
  MappedFile(const char* data, std::size_t size) noexcept : data_(data), size_(size) {}
  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

class ChatMembers {
 public:
  ChatMembers() = default;
  // Members held in memory, in this order (tests and small inputs).
  static ChatMembers in_memory(std::vector<std::pair<std::string, std::string>> members);

  std::size_t size() const noexcept { return entries_.size(); }
  bool empty() const noexcept { return entries_.empty(); }
  const std::string& name(std::size_t index) const noexcept { return entries_[index].name; }
  // The member's whole content. A damaged zip member fails with the could-not-open sentence, a
  // folder file that cannot be read with the folder's I/O error.
  ChatResult<MemberBytes> bytes(std::size_t index) const;

  // Builders of the container readers.
  // `bytes` lies inside what `owner` keeps alive.
  void add_slice(std::string name, std::shared_ptr<const void> owner, std::string_view bytes);
  void add_file(std::string name, std::filesystem::path path);
  void add_zip_entry(std::string name, std::uint64_t index, std::uint64_t stated_size);
  void set_archive(std::shared_ptr<const zip::Archive> archive) { archive_ = std::move(archive); }
  void set_folder(std::filesystem::path folder) { folder_ = std::move(folder); }

 private:
  struct Entry {
    std::string name;
    enum class Where : std::uint8_t { slice, file, zip, memory } where = Where::memory;
    std::shared_ptr<const void> owner;  // the mapping or the string of a slice or memory member
    std::string_view slice;
    std::filesystem::path path;
    std::uint64_t zip_index = 0;
    std::uint64_t stated_size = 0;
  };
  std::vector<Entry> entries_;
  std::shared_ptr<const zip::Archive> archive_;
  std::filesystem::path folder_;
};

// The text after the last "/" (the whole name without one).
std::string_view member_file_name(std::string_view name) noexcept;
// The number of "/" in the name.
std::size_t member_depth(std::string_view name) noexcept;
// Byte equality with ASCII letters folded.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) noexcept;

// Whether a download keeps the member: ".json" or ".xml" (ASCII case ignored), an X direct-message
// file or "account.js", or "messages.csv" (ASCII case ignored).
bool is_chat_download_member(std::string_view name);

// The shallowest member passing `test(name)`: fewest "/", the first of equals.
template <class Test> std::optional<std::size_t> shallowest_member(const ChatMembers& members, Test&& test) {
  std::optional<std::size_t> best;
  std::size_t best_depth = 0;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (!test(members.name(i))) continue;
    const std::size_t depth = member_depth(members.name(i));
    if (!best || depth < best_depth) {
      best = i;
      best_depth = depth;
    }
  }
  return best;
}

// The shallowest member whose file name equals `file_name`, ASCII case ignored.
std::optional<std::size_t> find_member_by_file_name(const ChatMembers& members, std::string_view file_name);

}  // namespace orvale::ingest
