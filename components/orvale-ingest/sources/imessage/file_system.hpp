#pragma once
// The file system as the Apple readers look at it. The entries of a folder, with the two ways a listing fails told apart: the folder cannot be opened,
// or reading it stops part-way (then what was read is not the whole folder and must not pass for it).
#include <expected>
#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

namespace orvale::ingest {

struct ListingFailure {
  enum class Step : bool { open, read } step;
  std::error_code error;
};

using FolderEntries = std::expected<std::vector<std::filesystem::path>, ListingFailure>;

// Lists a folder; the listers of the Apple data take one of these, so tests can make a listing fail.
using FolderLister = std::function<FolderEntries(const std::filesystem::path& folder)>;

// The folder's entries in the order the system gives them.
FolderEntries list_folder(const std::filesystem::path& folder);

// Whether `path` is, after following links, a regular file.
bool regular_file_exists(const std::filesystem::path& path);

}  // namespace orvale::ingest
