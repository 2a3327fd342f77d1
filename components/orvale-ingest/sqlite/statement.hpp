#pragma once
// The one way the readers read SQLite: statements over a connection and a row reader with fixed
// rules per column kind. SQLite's own conversions between storage classes are never relied on: a
// column's storage class is checked before its value is taken.
#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "orvale-ingest/error/ingest_result.hpp"

namespace orvale::ingest::sqlite {

struct ConnectionCloser {
  void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

template <class T> using Result = IngestResult<T>;

// The connection's last error as `Database`.
IngestError database_error(sqlite3* db);
IngestError database_error(std::string message);

// One row of a stepped statement. Valid until the statement steps again.
class Row {
 public:
  explicit Row(sqlite3_stmt* stmt) noexcept : stmt_(stmt) {}

  // An integer column (a row id, an owner, a count): any other storage class fails with `Database`.
  Result<std::int64_t> integer(int column) const;
  // An integer column that may be NULL (an aggregate over no rows): absent then; any other storage
  // class fails with `Database`.
  Result<std::optional<std::int64_t>> nullable_integer(int column) const;
  // A flag: an integer column, true when nonzero; any other storage class fails with `Database`.
  Result<bool> flag(int column) const;
  // A text column that must hold valid UTF-8 text; anything else fails with `Database`. The view
  // lives as long as the row.
  Result<std::string_view> strict_text(int column) const;
  // An optional text column: text or blob bytes decoded as UTF-8 with invalid sequences replaced;
  // NULL, integer and real values count as absent.
  std::optional<std::string> optional_text(int column) const;
  // The raw bytes of a text or blob value, without copying; other values are absent.
  std::optional<std::string_view> optional_bytes(int column) const;

 private:
  IngestError type_error(int column, std::string_view wanted) const;
  sqlite3_stmt* stmt_;
};

class Statement {
 public:
  // Prepares `sql` on `db`; failures give `Database` with SQLite's message.
  static Result<Statement> prepare(sqlite3* db, std::string_view sql);

  Result<void> bind_integer(int index, std::int64_t value);
  Result<void> bind_text(int index, std::string_view value);
  // Binds `values` to parameters 1 to n, in their order.
  Result<void> bind_integers(std::span<const std::int64_t> values);

  // Steps once: true with a row ready, false at the end.
  Result<bool> step();
  Row row() const noexcept { return Row(stmt_.get()); }

 private:
  struct Finalizer {
    void operator()(sqlite3_stmt* s) const noexcept { sqlite3_finalize(s); }
  };
  Statement(sqlite3* db, sqlite3_stmt* stmt) noexcept : db_(db), stmt_(stmt) {}
  sqlite3* db_;
  std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
};

// Steps `stmt` to its end and calls `on_row(const Row&) -> Result<void>` for every row; the first
// failure ends it.
template <class OnRow> Result<void> for_each_row(Statement& stmt, OnRow&& on_row) {
  for (;;) {
    auto more = stmt.step();
    if (!more) return std::unexpected(more.error());
    if (!*more) return {};
    if (auto done = on_row(stmt.row()); !done) return std::unexpected(done.error());
  }
}

// Runs `sql` as for_each_row above.
template <class OnRow> Result<void> for_each_row(sqlite3* db, std::string_view sql, OnRow&& on_row) {
  auto stmt = Statement::prepare(db, sql);
  if (!stmt) return std::unexpected(stmt.error());
  return for_each_row(*stmt, std::forward<OnRow>(on_row));
}

// Runs `sql` and maps every row with `map(const Row&) -> Result<Record>`; the first failure ends it.
// For small tables only: the records are held together.
template <class Map> auto read_rows(sqlite3* db, std::string_view sql, Map&& map)
    -> Result<std::vector<typename std::invoke_result_t<Map, const Row&>::value_type>> {
  std::vector<typename std::invoke_result_t<Map, const Row&>::value_type> records;
  auto done = for_each_row(db, sql, [&](const Row& row) -> Result<void> {
    auto record = map(row);
    if (!record) return std::unexpected(record.error());
    records.push_back(std::move(*record));
    return {};
  });
  if (!done) return std::unexpected(done.error());
  return records;
}

}  // namespace orvale::ingest::sqlite
