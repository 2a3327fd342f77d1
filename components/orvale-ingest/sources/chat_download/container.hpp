#pragma once
// Opening a chat download: a zip, a tar or one loose file, or an unpacked folder.
#include <filesystem>
#include <string_view>

#include "orvale-ingest/sources/chat_download/detect.hpp"
#include "orvale-ingest/sources/chat_download/members.hpp"
#include "orvale-ingest/zip/zip_archive.hpp"

namespace orvale::ingest {

// The download in the opened file (its name as the user chose it, empty when the path has none):
// a zip when it starts "PK", a tar when its header says "ustar", else one loose member. Every
// failure to read it is the could-not-open sentence.
ChatResult<ChatDownloadImport> open_chat_download(std::string_view file_name, zip::File file,
                                                  const ChatDownloadReaders& readers = service_readers());
// The members of a download that is a folder, hidden entries and linked folders left out; a
// folder that cannot be listed fails with its I/O error at `folder`.
ChatResult<ChatMembers> list_chat_download_members(const std::filesystem::path& folder);
ChatResult<ChatDownloadImport> list_chat_download_folder(const std::filesystem::path& folder,
                                                         const ChatDownloadReaders& readers = service_readers());

// The kept regular files of a tar (ustar prefixes joined, long-name records skipped).
ChatResult<ChatMembers> read_tar_members(std::shared_ptr<const MappedFile> tar);
ChatResult<ChatMembers> read_tar_members(std::string_view bytes);
// The kept members of a zip, in archive order, to be inflated when read.
ChatResult<ChatMembers> read_zip_members(zip::File file);

}  // namespace orvale::ingest
