#pragma once
// Opening a SQLite file of the user's: strictly read-only, with SQLite's settings for a database
// that comes from outside.
#include <filesystem>
#include <string>

#include "orvale-ingest/sqlite/statement.hpp"

namespace orvale::ingest {

// Opens a SQLite file of the user's strictly for reading: never creates it, never writes it.
// A file that cannot be opened fails by its kind (`NotFound`, `PermissionDenied`, `Io`); SQLite's
// "cannot open" and "permission" failures give `PermissionDenied`; every other failure `Database`.
IngestResult<sqlite::Connection> open_db_read_only(const std::filesystem::path& path);

}  // namespace orvale::ingest

namespace orvale::ingest::sqlite {

// The name to give SQLite for a file path. SQLite here reads names that begin with "file:" as URIs
// even without the URI flag, and a URI's parameters could choose another file, an in-memory
// database or another open mode; such a relative name is kept a plain file name by a "./" prefix.
std::string plain_file_name(std::string path);

// Whether the connection may only read (the pragma `query_only`). A snapshot needs it off: SQLite
// counts "VACUUM INTO" as a write even though only the target file is written.
enum class QueryOnly : bool { no, yes };

// Opens `path` (UTF-8 without NUL; callers check) read-only and without SQLite's mutex, then sets
// extended result codes, a busy timeout of 5 s and the defensive settings: defensive mode, an
// untrusted schema, no extension loading, cell size checks, and `query_only` when asked. Gives
// SQLite's result code; on failure `db` holds what was opened so far, for its error message.
int open_untrusted(const std::filesystem::path& path, QueryOnly query_only, Connection& db);

}  // namespace orvale::ingest::sqlite
