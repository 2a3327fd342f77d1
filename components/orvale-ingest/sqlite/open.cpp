#include "orvale-ingest/sqlite/open.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {
namespace sqlite {
namespace {

constexpr int kBusyTimeoutMs = 5000;

// The settings that SQLite recommends for a database file that comes from outside: no schema-defined
// functions with side effects, no writes to the schema, corruption caught early.
int harden(sqlite3* db) {
  int rc = sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr);
  return rc;
}

}  // namespace

std::string plain_file_name(std::string path) {
  if (path.starts_with("file:")) path.insert(0, "./");
  return path;
}

int open_untrusted(const std::filesystem::path& path, QueryOnly query_only, Connection& db) {
  sqlite3* raw = nullptr;
  const int open_rc =
      sqlite3_open_v2(plain_file_name(path.native()).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  db.reset(raw);
  if (open_rc != SQLITE_OK) return open_rc;
  sqlite3_extended_result_codes(raw, 1);
  if (const int rc = sqlite3_busy_timeout(raw, kBusyTimeoutMs); rc != SQLITE_OK) return rc;
  if (const int rc = harden(raw); rc != SQLITE_OK) return rc;
  if (query_only == QueryOnly::yes) return sqlite3_exec(raw, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
  return SQLITE_OK;
}

}  // namespace sqlite

namespace {

// SQLite's permission and cannot-open failures mean the user has not let us read the file.
IngestError classify(int rc, sqlite3* db, const std::filesystem::path& path) {
  const int primary = rc & 0xFF;
  if (primary == SQLITE_PERM || primary == SQLITE_CANTOPEN) return IngestError::PermissionDenied{path};
  return sqlite::database_error(db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc)));
}

}  // namespace

IngestResult<sqlite::Connection> open_db_read_only(const std::filesystem::path& path) {
  // A NUL would cut the path short, so the checks below would look at another file.
  const std::string& text = path.native();
  if (text.find('\0') != std::string::npos) return std::unexpected(sqlite::database_error("the path holds a NUL character"));

  // Ask the operating system first, so a missing or forbidden file is told apart from a bad database.
  const int fd = ::open(text.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(ingest_error_from_io(path, std::error_code(errno, std::generic_category())));
  ::close(fd);

  if (!utf8::is_valid(text)) return std::unexpected(sqlite::database_error("the path is not valid Unicode text"));

  sqlite::Connection db;
  if (const int rc = sqlite::open_untrusted(path, sqlite::QueryOnly::yes, db); rc != SQLITE_OK)
    return std::unexpected(classify(rc, db.get(), path));

  sqlite3_stmt* probe = nullptr;
  int rc = sqlite3_prepare_v2(db.get(), "SELECT count(*) FROM sqlite_master", -1, &probe, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(probe);
    if (rc == SQLITE_ROW) rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) {
    auto error = classify(rc, db.get(), path);
    sqlite3_finalize(probe);
    return std::unexpected(std::move(error));
  }
  sqlite3_finalize(probe);
  return db;
}

}  // namespace orvale::ingest
