#pragma once
// A fixture kit for Messages and Address Book databases: the tables and columns the readers query,
// in the schema variants that real databases come in, filled from a few lines of setup.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "orvale-ingest/sources/imessage/tests/temp_folder.hpp"

namespace orvale::ingest::testing {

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

// Which optional columns the `message` table has.
struct MessagesSchema {
  bool audio_column = true;   // is_audio_message
  bool date_edited = true;
  bool date_retracted = true;
};

struct AttachmentRow {
  std::optional<std::string> mime_type;
  std::optional<std::string> transfer_name;
  std::optional<std::string> filename;
};

struct MessageRow {
  std::string guid = {};
  std::optional<std::string> text = std::nullopt;
  std::optional<std::string> body = std::nullopt;  // attributedBody, stored as a blob
  std::int64_t handle_id = 0;
  bool from_me = false;
  std::int64_t date = 0;  // as Messages stores it: seconds or nanoseconds since 2001
  std::vector<AttachmentRow> attachments = {};
  bool audio = false;
  std::int64_t date_edited = 0;
  std::int64_t date_retracted = 0;
  std::int64_t item_type = 0;
  std::int64_t associated_type = 0;
};

class ChatDb {
 public:
  explicit ChatDb(const std::filesystem::path& path, MessagesSchema schema = {}) : path_(path), sql_(path) {
    std::string message =
        "CREATE TABLE message (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, text TEXT, "
        "handle_id INTEGER DEFAULT 0, service TEXT, attributedBody BLOB, date INTEGER, date_read INTEGER, "
        "is_from_me INTEGER DEFAULT 0, cache_has_attachments INTEGER DEFAULT 0, item_type INTEGER DEFAULT 0, "
        "associated_message_guid TEXT DEFAULT NULL, associated_message_type INTEGER DEFAULT 0";
    if (schema.audio_column) message += ", is_audio_message INTEGER DEFAULT 0";
    if (schema.date_edited) message += ", date_edited INTEGER DEFAULT 0";
    if (schema.date_retracted) message += ", date_retracted INTEGER DEFAULT 0";
    message += ");";
    sql_.exec(
        "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE, id TEXT NOT NULL, country TEXT, "
        "service TEXT NOT NULL DEFAULT 'iMessage', uncanonicalized_id TEXT);"
        "CREATE TABLE chat (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, style INTEGER, "
        "state INTEGER, chat_identifier TEXT, service_name TEXT, display_name TEXT);"
        "CREATE TABLE chat_handle_join (chat_id INTEGER, handle_id INTEGER, UNIQUE(chat_id, handle_id));"
        "CREATE TABLE chat_message_join (chat_id INTEGER, message_id INTEGER, message_date INTEGER DEFAULT 0, "
        "PRIMARY KEY (chat_id, message_id));"
        "CREATE TABLE attachment (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, "
        "filename TEXT, uti TEXT, mime_type TEXT, transfer_name TEXT, total_bytes INTEGER DEFAULT 0);"
        "CREATE TABLE message_attachment_join (message_id INTEGER, attachment_id INTEGER, "
        "UNIQUE(message_id, attachment_id));" +
        message +
        "CREATE INDEX chat_message_join_idx_message_id_only ON chat_message_join(message_id);"
        "CREATE INDEX chat_message_join_idx_message_date_id_chat_id ON chat_message_join(chat_id, message_date, message_id);"
        "CREATE INDEX message_attachment_join_idx_message_id ON message_attachment_join(message_id);"
        "CREATE INDEX chat_handle_join_idx_handle_id ON chat_handle_join(handle_id);"
        "CREATE INDEX message_idx_handle ON message(handle_id, date);");
  }

  const std::filesystem::path& path() const { return path_; }
  SqlWriter& sql() { return sql_; }

  ChatDb& handle(std::int64_t id, const std::string& address) {
    sql_.run("INSERT INTO handle (ROWID, id) VALUES (?, ?)", {V::of(id), V::of_text(address)});
    return *this;
  }

  ChatDb& chat(std::int64_t id, std::optional<std::int64_t> style, std::vector<std::int64_t> members,
               std::optional<std::string> display_name = std::nullopt) {
    sql_.run("INSERT INTO chat (ROWID, guid, style, display_name) VALUES (?, ?, ?, ?)",
             {V::of(id), V::of_text("chat-" + std::to_string(id)), style ? V::of(*style) : V{}, V::of(display_name)});
    for (const auto member : members)
      sql_.run("INSERT INTO chat_handle_join (chat_id, handle_id) VALUES (?, ?)", {V::of(id), V::of(member)});
    return *this;
  }

  // Adds the message to `chat_id` and gives its ROWID.
  std::int64_t message(std::int64_t chat_id, const MessageRow& m) {
    std::string columns = "guid, text, attributedBody, handle_id, is_from_me, date, item_type, associated_message_type";
    std::string marks = "?, ?, ?, ?, ?, ?, ?, ?";
    std::vector<V> values{V::of_text(m.guid), V::of(m.text), m.body ? V::of_blob(*m.body) : V{}, V::of(m.handle_id),
                          V::of(m.from_me ? 1 : 0), V::of(m.date), V::of(m.item_type), V::of(m.associated_type)};
    if (has_column("is_audio_message")) add(columns, marks, values, "is_audio_message", V::of(m.audio ? 1 : 0));
    if (has_column("date_edited")) add(columns, marks, values, "date_edited", V::of(m.date_edited));
    if (has_column("date_retracted")) add(columns, marks, values, "date_retracted", V::of(m.date_retracted));
    sql_.run("INSERT INTO message (" + columns + ") VALUES (" + marks + ")", values);
    const auto rowid = sqlite3_last_insert_rowid(sql_.handle());
    sql_.run("INSERT INTO chat_message_join (chat_id, message_id, message_date) VALUES (?, ?, ?)",
             {V::of(chat_id), V::of(rowid), V::of(m.date)});
    for (const auto& a : m.attachments) {
      sql_.run("INSERT INTO attachment (guid, mime_type, transfer_name, filename) VALUES (?, ?, ?, ?)",
               {V::of_text("att-" + std::to_string(++attachments_)), V::of(a.mime_type), V::of(a.transfer_name),
                V::of(a.filename)});
      sql_.run("INSERT INTO message_attachment_join (message_id, attachment_id) VALUES (?, ?)",
               {V::of(rowid), V::of(sqlite3_last_insert_rowid(sql_.handle()))});
    }
    return rowid;
  }

 private:
  using V = SqlWriter::Value;

  bool has_column(const char* name) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(sql_.handle(), "SELECT 1 FROM pragma_table_info('message') WHERE name = ?", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC);
    const bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
  }
  static void add(std::string& columns, std::string& marks, std::vector<V>& values, const char* name, V value) {
    columns += std::string(", ") + name;
    marks += ", ?";
    values.push_back(std::move(value));
  }

  std::filesystem::path path_;
  SqlWriter sql_;
  int attachments_ = 0;
};

// One contact of an Address Book.
struct ContactRow {
  std::int64_t id = 0;
  std::optional<std::string> first;
  std::optional<std::string> last;
  std::optional<std::string> organization;
  std::vector<std::string> phones;
  std::vector<std::string> emails;
};

enum class AddressBookLayout { mac, iphone };

// Writes an Address Book database of the given layout holding `contacts`.
inline void write_address_book(const std::filesystem::path& path, AddressBookLayout layout,
                               const std::vector<ContactRow>& contacts) {
  using V = SqlWriter::Value;
  SqlWriter sql(path);
  if (layout == AddressBookLayout::mac) {
    sql.exec(
        "CREATE TABLE ZABCDRECORD (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, ZFIRSTNAME VARCHAR, ZLASTNAME VARCHAR, "
        "ZORGANIZATION VARCHAR);"
        "CREATE TABLE ZABCDPHONENUMBER (Z_PK INTEGER PRIMARY KEY, ZOWNER INTEGER, ZFULLNUMBER VARCHAR, ZLABEL VARCHAR);"
        "CREATE TABLE ZABCDEMAILADDRESS (Z_PK INTEGER PRIMARY KEY, ZOWNER INTEGER, ZADDRESS VARCHAR, ZLABEL VARCHAR);");
    for (const auto& c : contacts) {
      sql.run("INSERT INTO ZABCDRECORD (Z_PK, ZFIRSTNAME, ZLASTNAME, ZORGANIZATION) VALUES (?, ?, ?, ?)",
              {V::of(c.id), V::of(c.first), V::of(c.last), V::of(c.organization)});
      for (const auto& p : c.phones)
        sql.run("INSERT INTO ZABCDPHONENUMBER (ZOWNER, ZFULLNUMBER) VALUES (?, ?)", {V::of(c.id), V::of_text(p)});
      for (const auto& e : c.emails)
        sql.run("INSERT INTO ZABCDEMAILADDRESS (ZOWNER, ZADDRESS) VALUES (?, ?)", {V::of(c.id), V::of_text(e)});
    }
  } else {
    sql.exec(
        "CREATE TABLE ABPerson (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, First TEXT, Last TEXT, Middle TEXT, "
        "Organization TEXT);"
        "CREATE TABLE ABMultiValue (UID INTEGER PRIMARY KEY, record_id INTEGER, property INTEGER, identifier INTEGER, "
        "label INTEGER, value TEXT);");
    for (const auto& c : contacts) {
      sql.run("INSERT INTO ABPerson (ROWID, First, Last, Organization) VALUES (?, ?, ?, ?)",
              {V::of(c.id), V::of(c.first), V::of(c.last), V::of(c.organization)});
      for (const auto& p : c.phones)
        sql.run("INSERT INTO ABMultiValue (record_id, property, value) VALUES (?, 3, ?)", {V::of(c.id), V::of_text(p)});
      for (const auto& e : c.emails)
        sql.run("INSERT INTO ABMultiValue (record_id, property, value) VALUES (?, 4, ?)", {V::of(c.id), V::of_text(e)});
    }
  }
}

}  // namespace orvale::ingest::testing
