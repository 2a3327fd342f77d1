#pragma once
// SQLite databases built by the tests: a writable connection with bound parameters, and a database
// made from a text of statements.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvale::ingest::test {

// A writable connection for building a database; statements take bound parameters.
class SqlWriter {
 public:
  explicit SqlWriter(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    exec("PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY;");  // fixtures need no durability
  }
  ~SqlWriter() { sqlite3_close(db_); }
  SqlWriter(const SqlWriter&) = delete;
  SqlWriter& operator=(const SqlWriter&) = delete;

  void exec(const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << "\n" << sql;
    sqlite3_free(error);
  }

  // A value to bind: NULL, an integer, a text or a blob.
  struct Value {
    enum Kind { null, integer, text, blob } kind = null;
    std::int64_t number = 0;
    std::string bytes;
    static Value of(std::int64_t n) { return {integer, n, {}}; }
    static Value of_text(std::string s) { return {text, 0, std::move(s)}; }
    static Value of_blob(std::string s) { return {blob, 0, std::move(s)}; }
    static Value of(const std::optional<std::string>& s) { return s ? of_text(*s) : Value{}; }
    static Value of(const std::optional<std::int64_t>& n) { return n ? of(*n) : Value{}; }
  };

  void run(const std::string& sql, const std::vector<Value>& values) {
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db_) << "\n" << sql;
    for (std::size_t i = 0; i < values.size(); ++i) {
      const int at = static_cast<int>(i + 1);
      const auto& v = values[i];
      switch (v.kind) {
        case Value::null: sqlite3_bind_null(stmt, at); break;
        case Value::integer: sqlite3_bind_int64(stmt, at, v.number); break;
        case Value::text: sqlite3_bind_text(stmt, at, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_TRANSIENT); break;
        case Value::blob: sqlite3_bind_blob(stmt, at, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_TRANSIENT); break;
      }
    }
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE) << sqlite3_errmsg(db_) << "\n" << sql;
    sqlite3_finalize(stmt);
  }

  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// Creates (or extends) the SQLite database at `path` by running `sql`.
inline void write_database(const std::filesystem::path& path, const std::string& sql) {
  SqlWriter(path).exec(sql);
}

// The first column of the first row of `sql`, as text ("" when there is none).
inline std::string query_text(const std::filesystem::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
      if (const auto* text = sqlite3_column_text(stmt, 0)) out = reinterpret_cast<const char*>(text);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return out;
}

}  // namespace orvale::ingest::test
