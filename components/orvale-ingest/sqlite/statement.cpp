/*
 * Wraps SQLite statements and result rows so that failures become Database errors.
 * Statement::prepare compiles SQL, the bind methods fill its parameters, and step moves to the
 * next row. Row reads columns of the current row: typed accessors fail on an unexpected storage
 * class, while the optional ones give nullopt instead.
 */
#include "orvale-ingest/sqlite/statement.hpp"

#include <fmt/format.h>

#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest::sqlite {
namespace {

// Names a column's storage class for type_error; any code other than the four value types,
// SQLITE_NULL included, reads as "Null".
std::string_view storage_class_name(int type) {
  switch (type) {
    case SQLITE_INTEGER: return "Integer";
    case SQLITE_FLOAT: return "Real";
    case SQLITE_TEXT: return "Text";
    case SQLITE_BLOB: return "Blob";
    default: return "Null";
  }
}

}  // namespace

IngestError database_error(sqlite3* db) { return IngestError::Database{sqlite3_errmsg(db)}; }
IngestError database_error(std::string message) { return IngestError::Database{std::move(message)}; }

// Example: reading Text column 2 named "id" as Integer gives "invalid column type Text at index 2,
// name id (expected Integer)"; a column without a name shows "?".
IngestError Row::type_error(int column, std::string_view wanted) const {
  const char* name = sqlite3_column_name(stmt_, column);
  return database_error(fmt::format("invalid column type {} at index {}, name {} (expected {})",
                                    storage_class_name(sqlite3_column_type(stmt_, column)), column,
                                    name ? name : "?", wanted));
}

Result<std::int64_t> Row::integer(int column) const {
  // There is no coercion: a Real column, or a Text column holding digits, fails here instead of
  // being converted.
  if (sqlite3_column_type(stmt_, column) != SQLITE_INTEGER) return std::unexpected(type_error(column, "Integer"));
  return sqlite3_column_int64(stmt_, column);
}

Result<std::optional<std::int64_t>> Row::nullable_integer(int column) const {
  if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) return std::nullopt;
  auto value = integer(column);
  if (!value) return std::unexpected(value.error());
  return *value;
}

// Any nonzero integer is true; a NULL or non-integer column fails, because integer demands
// SQLITE_INTEGER.
Result<bool> Row::flag(int column) const {
  auto v = integer(column);
  if (!v) return std::unexpected(v.error());
  return *v != 0;
}

Result<std::string_view> Row::strict_text(int column) const {
  if (sqlite3_column_type(stmt_, column) != SQLITE_TEXT) return std::unexpected(type_error(column, "Text"));
  const auto* p = sqlite3_column_text(stmt_, column);
  const std::string_view text(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
  if (!utf8::is_valid(text)) return std::unexpected(database_error(fmt::format("invalid UTF-8 text at index {}", column)));
  return text;
}

std::optional<std::string_view> Row::optional_bytes(int column) const {
  const int type = sqlite3_column_type(stmt_, column);
  const void* p;
  if (type == SQLITE_TEXT) {
    p = sqlite3_column_text(stmt_, column);
  } else if (type == SQLITE_BLOB) {
    p = sqlite3_column_blob(stmt_, column);
  } else {
    return std::nullopt;
  }
  const auto n = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column));
  // SQLite may give a null pointer for an empty value, so the empty view is built without it.
  if (n == 0) return std::string_view();
  return std::string_view(static_cast<const char*>(p), n);
}

std::optional<std::string> Row::optional_text(int column) const {
  const auto bytes = optional_bytes(column);
  if (!bytes) return std::nullopt;
  // Invalid UTF-8, for example from a blob, is repaired lossily rather than rejected.
  if (utf8::is_valid(*bytes)) return std::string(*bytes);
  return utf8::to_valid_lossy(*bytes);
}

Result<Statement> Statement::prepare(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return std::unexpected(database_error(db));
  }
  // SQL that is only whitespace or comments prepares with SQLITE_OK but a null statement, which is
  // refused here.
  if (stmt == nullptr) return std::unexpected(database_error("empty statement"));
  return Statement(db, stmt);
}

Result<void> Statement::bind_integer(int index, std::int64_t value) {
  if (sqlite3_bind_int64(stmt_.get(), index, value) != SQLITE_OK) return std::unexpected(database_error(db_));
  return {};
}

Result<void> Statement::bind_text(int index, std::string_view value) {
  if (sqlite3_bind_text64(stmt_.get(), index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
    return std::unexpected(database_error(db_));
  return {};
}

Result<void> Statement::bind_integers(std::span<const std::int64_t> values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Parameters are numbered from 1, so values[0] binds to ?1; the first failed bind stops the
    // loop and leaves the earlier ones bound.
    if (auto bound = bind_integer(static_cast<int>(i + 1), values[i]); !bound) return bound;
  }
  return {};
}

Result<bool> Statement::step() {
  const int rc = sqlite3_step(stmt_.get());
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return std::unexpected(database_error(db_));
}

}  // namespace orvale::ingest::sqlite
