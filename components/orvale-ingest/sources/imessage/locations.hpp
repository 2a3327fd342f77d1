#pragma once
// Where a Mac keeps the Messages and Address Book databases, relative to the home folder.
#include <filesystem>
#include <vector>

#include "orvale-ingest/error/ingest_result.hpp"
#include "orvale-ingest/sources/imessage/environment.hpp"
#include "orvale-ingest/sources/imessage/file_system.hpp"

namespace orvale::ingest {

inline constexpr const char* kAddressBookFileName = "AddressBook-v22.abcddb";

// HOME/Library/Messages; `NotFound` carrying "$HOME" when HOME is not set.
IngestResult<std::filesystem::path> default_messages_dir(const Environment& env = process_environment());
// HOME/Library/Messages/chat.db.
IngestResult<std::filesystem::path> messages_db_path(const Environment& env = process_environment());
// HOME/Library/Application Support/AddressBook.
IngestResult<std::filesystem::path> default_address_book_dir(const Environment& env = process_environment());

// The Address Book databases of one entry listing of a "Sources" folder, in listing order: each
// entry's "AddressBook-v22.abcddb" whose metadata can be read.
std::vector<std::filesystem::path> address_book_sources(const std::vector<std::filesystem::path>& entries);

// The Address Book databases of an Address Book folder: its own database first when it exists,
// then those of its "Sources" sub-folders in path order. A "Sources" folder that cannot be listed,
// or whose listing stops part-way, fails the call; a missing one adds nothing.
IngestResult<std::vector<std::filesystem::path>> find_address_book_databases(const std::filesystem::path& folder,
                                                                             const FolderLister& list = list_folder);

IngestResult<std::vector<std::filesystem::path>> default_address_book_databases(
    const Environment& env = process_environment());

}  // namespace orvale::ingest
