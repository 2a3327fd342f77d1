#pragma once
#include <filesystem>

#include "orvale-ingest/sources/imessage/sqlite.hpp"

namespace orvale::ingest {

// Opens a SQLite file of the user's strictly for reading: never creates it, never writes it.
// A file that cannot be opened fails by its kind (`NotFound`, `PermissionDenied`, `Io`); SQLite's
// "cannot open" and "permission" failures give `PermissionDenied`; every other failure `Database`.
sqlite::Result<sqlite::Connection> open_db_read_only(const std::filesystem::path& path);

}  // namespace orvale::ingest
