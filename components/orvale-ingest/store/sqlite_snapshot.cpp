/*
 * Makes a compact copy of a SQLite file by opening it read-only, hardening the connection,
 * preparing one VACUUM INTO statement, binding the target and stepping it once. Any failure
 * becomes a Database error that carries SQLite's message or a fixed text. The statement guard is
 * declared after the connection guard, so the statement is finalised before the connection closes.
 */
#include "orvale-ingest/store/sqlite_snapshot.hpp"

#include <memory>
#include <string>

#include <sqlite3.h>

#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {
namespace {

std::unexpected<IngestError> database_error(std::string message) {
  return std::unexpected<IngestError>(IngestError::Database{std::move(message)});
}

// SQLite here reads file names that begin with "file:" as URIs, whose parameters could choose
// another file system layer or open mode; such a relative name is kept a plain file name.
std::string plain_file_name(std::string text) {
  // For example, "file:chat.db" becomes "./file:chat.db", which no longer starts with the URI
  // prefix. Any other text passes through unchanged.
  if (text.starts_with("file:")) text.insert(0, "./");
  return text;
}

struct CloseDatabase {
  void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }
};

}  // namespace

std::expected<void, IngestError> vacuum_into_copy(const std::filesystem::path& source,
                                                  const std::filesystem::path& target) {
  const std::string& source_bytes = source.native();
  if (!utf8::is_valid(source_bytes)) return database_error("invalid path: " + utf8::to_valid_lossy(source_bytes));
  // A NUL would cut the name short once it is passed through c_str().
  if (source_bytes.find('\0') != std::string::npos) return database_error("path holds a NUL character");

  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(plain_file_name(source_bytes).c_str(), &raw,
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  // The guard takes the handle before the result is checked, because SQLite may return a handle
  // even when opening fails. That handle must still be closed, and it gives a more specific error
  // message.
  std::unique_ptr<sqlite3, CloseDatabase> db(raw);
  if (opened != SQLITE_OK) return database_error(db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(opened));
  if (sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr) != SQLITE_OK ||
      sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr) != SQLITE_OK)
    return database_error(sqlite3_errmsg(db.get()));

  sqlite3_stmt* raw_stmt = nullptr;
  if (sqlite3_prepare_v2(db.get(), "VACUUM INTO ?1", -1, &raw_stmt, nullptr) != SQLITE_OK)
    return database_error(sqlite3_errmsg(db.get()));
  std::unique_ptr<sqlite3_stmt, FinalizeStatement> stmt(raw_stmt);
  if (sqlite3_bind_parameter_count(stmt.get()) != 1) return database_error("wrong number of parameters");
  // Unlike the source, a target that is not valid UTF-8 is not refused; its name is converted
  // lossily instead.
  const std::string target_text = plain_file_name(utf8::to_valid_lossy(target.native()));
  if (sqlite3_bind_text(stmt.get(), 1, target_text.c_str(), static_cast<int>(target_text.size()), SQLITE_TRANSIENT) !=
      SQLITE_OK)
    return database_error(sqlite3_errmsg(db.get()));

  const int stepped = sqlite3_step(stmt.get());
  // VACUUM INTO yields no rows, so a returned row is treated as a failure.
  if (stepped == SQLITE_ROW) return database_error("the statement returned rows");
  if (stepped != SQLITE_DONE) return database_error(sqlite3_errmsg(db.get()));
  if (sqlite3_reset(stmt.get()) != SQLITE_OK) return database_error(sqlite3_errmsg(db.get()));
  return {};
}

}  // namespace orvale::ingest
