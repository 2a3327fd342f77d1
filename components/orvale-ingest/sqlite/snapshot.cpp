/*
 * Copies a SQLite database into a new file with VACUUM INTO. vacuum_into_copy first checks that
 * both paths are valid UTF-8 without a NUL. It then opens the source through
 * sqlite::open_untrusted with query_only off, since VACUUM INTO counts as a write. Next it creates
 * the target as an owner-only file through PrivateTarget, and vacuum_into runs the statement.
 * PrivateTarget's destructor unlinks a file it created unless the copy succeeded and keep() was
 * called.
 */
#include "orvale-ingest/sqlite/snapshot.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "orvale-ingest/sqlite/open.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {
namespace {

// Local helper that already wraps the error in std::unexpected, so each failure path in this file
// is a single return.
std::unexpected<IngestError> database_error(std::string message) {
  return std::unexpected<IngestError>(IngestError::Database{std::move(message)});
}

// Deleter for unique_ptr, so every early return in vacuum_into after preparing still finalizes the
// statement.
struct FinalizeStatement {
  void operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }
};

// The snapshot holds the user's whole history in the clear: the file is made private before SQLite
// writes a byte into it. A target that exists already is left to SQLite's own rule (empty or refused).
class PrivateTarget {
 public:
  explicit PrivateTarget(const std::filesystem::path& path) : path_(path) {
    // O_EXCL fails when the path exists and O_NOFOLLOW refuses a symlink there; in those cases
    // created_ stays false, so the destructor never unlinks a file this object did not make.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      ::close(fd);
      created_ = true;
    }
  }
  ~PrivateTarget() {
    if (created_ && !kept_) ::unlink(path_.c_str());
  }
  PrivateTarget(const PrivateTarget&) = delete;
  PrivateTarget& operator=(const PrivateTarget&) = delete;
  void keep() noexcept { kept_ = true; }

 private:
  std::filesystem::path path_;
  bool created_ = false;
  bool kept_ = false;
};

IngestResult<void> vacuum_into(sqlite3* db, const std::string& target_text) {
  sqlite3_stmt* raw_stmt = nullptr;
  if (sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &raw_stmt, nullptr) != SQLITE_OK) return database_error(sqlite3_errmsg(db));
  std::unique_ptr<sqlite3_stmt, FinalizeStatement> stmt(raw_stmt);
  // Guards against the SQL text holding anything other than the one parameter bound below.
  if (sqlite3_bind_parameter_count(stmt.get()) != 1) return database_error("wrong number of parameters");
  // SQLITE_TRANSIENT makes SQLite take its own copy of the text before the call returns.
  if (sqlite3_bind_text(stmt.get(), 1, target_text.c_str(), static_cast<int>(target_text.size()), SQLITE_TRANSIENT) !=
      SQLITE_OK)
    return database_error(sqlite3_errmsg(db));
  const int stepped = sqlite3_step(stmt.get());
  if (stepped == SQLITE_ROW) return database_error("the statement returned rows");
  if (stepped != SQLITE_DONE) return database_error(sqlite3_errmsg(db));
  if (sqlite3_reset(stmt.get()) != SQLITE_OK) return database_error(sqlite3_errmsg(db));
  return {};
}

}  // namespace

IngestResult<void> vacuum_into_copy(const std::filesystem::path& source, const std::filesystem::path& target) {
  const std::string& source_bytes = source.native();
  if (!utf8::is_valid(source_bytes)) return database_error("invalid path: " + utf8::to_valid_lossy(source_bytes));
  if (source_bytes.find('\0') != std::string::npos) return database_error("path holds a NUL character");
  // A target name SQLite cannot take as it stands would be written somewhere else.
  const std::string& target_bytes = target.native();
  if (!utf8::is_valid(target_bytes)) return database_error("invalid path: " + utf8::to_valid_lossy(target_bytes));
  if (target_bytes.find('\0') != std::string::npos) return database_error("path holds a NUL character");

  sqlite::Connection db;
  if (const int rc = sqlite::open_untrusted(source, sqlite::QueryOnly::no, db); rc != SQLITE_OK)
    return database_error(db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc));

  PrivateTarget file(target);
  // plain_file_name turns a relative target such as "file:x" into "./file:x", so SQLite does not
  // read it as a URI.
  auto copied = vacuum_into(db.get(), sqlite::plain_file_name(target_bytes));
  if (copied) file.keep();
  return copied;
}

}  // namespace orvale::ingest
