/*
 * Creates a Messages database at a path and fills it row by row. The constructor builds the
 * handle, chat and join tables, plus `message` and `attachment` tables whose optional columns
 * follow a MessagesSchema. After that, handle() and chat() return the ChatDb so calls chain, and
 * message() returns the new ROWID. message() checks the live table for each optional column rather
 * than the schema struct, so a test that alters tables through sql() still gets inserts that
 * match. write_address_book is separate: it writes one of two contact layouts into its own file.
 */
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
#include "orvale-ingest/testing/sql_fixture.hpp"

namespace orvale::ingest::testing {

using test::SqlWriter;

// Which optional columns the `message` table has.
struct MessagesSchema {
  // A false flag leaves that column out of CREATE TABLE, and message() then leaves it out of every
  // insert.
  bool audio_column = true;   // is_audio_message
  bool date_edited = true;
  bool date_retracted = true;
  bool balloon_column = true;  // message.balloon_bundle_id
  // attachment.uti, is_sticker, total_bytes, hide_attachment and transfer_state, as newer databases have
  bool attachment_uti = true;
  // One flag covers both columns, so a schema can't have one without the other.
  bool attachment_flags = true;  // is_sticker, hide_attachment
  bool attachment_size = true;   // total_bytes
  bool transfer_state = true;
};

// Field order matches the aggregate initialisers used in the tests: mime_type, transfer_name,
// filename.
struct AttachmentRow {
  std::optional<std::string> mime_type;
  std::optional<std::string> transfer_name;
  std::optional<std::string> filename;
  std::optional<std::string> uti = std::nullopt;
  std::int64_t is_sticker = 0;
  std::int64_t total_bytes = 0;
  std::int64_t hide = 0;
  std::optional<std::int64_t> transfer_state = 0;  // nothing stores NULL
  // When set, message() writes no attachment row and ignores every other field; it only joins the
  // message to this ROWID.
  std::optional<std::int64_t> rowid = std::nullopt;  // an attachment already written, joined again
};

struct MessageRow {
  // `guid` is UNIQUE NOT NULL in the table, so each message needs a distinct one;
  // ReadConversation::add fills empty guids.
  std::string guid = {};
  std::optional<std::string> text = std::nullopt;
  std::optional<std::string> body = std::nullopt;  // attributedBody, stored as a blob
  std::int64_t handle_id = 0;
  bool from_me = false;
  std::int64_t date = 0;  // as Messages stores it: seconds or nanoseconds since 2001
  std::vector<AttachmentRow> attachments = {};
  bool audio = false;
  // The conversation tests treat nonzero values here and in date_retracted as edited or retracted.
  std::int64_t date_edited = 0;
  std::int64_t date_retracted = 0;
  std::int64_t item_type = 0;
  // Written to associated_message_type; the tests put tapback codes in the 2000s here.
  std::int64_t associated_type = 0;
  std::optional<std::string> balloon = std::nullopt;  // balloon_bundle_id
};

class ChatDb {
 public:
  // The optional-column SQL is built first so it can be spliced into one exec between the join
  // tables and the indexes. The CREATE TABLE statements must come before `message_idx_handle`,
  // which indexes `message`.
  explicit ChatDb(const std::filesystem::path& path, MessagesSchema schema = {}) : path_(path), sql_(path) {
    std::string message =
        "CREATE TABLE message (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, text TEXT, "
        "handle_id INTEGER DEFAULT 0, service TEXT, attributedBody BLOB, date INTEGER, date_read INTEGER, "
        "is_from_me INTEGER DEFAULT 0, cache_has_attachments INTEGER DEFAULT 0, item_type INTEGER DEFAULT 0, "
        "associated_message_guid TEXT DEFAULT NULL, associated_message_type INTEGER DEFAULT 0";
    if (schema.audio_column) message += ", is_audio_message INTEGER DEFAULT 0";
    if (schema.date_edited) message += ", date_edited INTEGER DEFAULT 0";
    if (schema.date_retracted) message += ", date_retracted INTEGER DEFAULT 0";
    if (schema.balloon_column) message += ", balloon_bundle_id TEXT";
    message += ");";
    std::string attachment =
        "CREATE TABLE attachment (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, "
        "filename TEXT, mime_type TEXT, transfer_name TEXT";
    if (schema.attachment_uti) attachment += ", uti TEXT";
    if (schema.attachment_size) attachment += ", total_bytes INTEGER DEFAULT 0";
    if (schema.attachment_flags) attachment += ", is_sticker INTEGER DEFAULT 0, hide_attachment INTEGER DEFAULT 0";
    if (schema.transfer_state) attachment += ", transfer_state INTEGER DEFAULT 0";
    attachment += ");";
    sql_.exec(
        "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE, id TEXT NOT NULL, country TEXT, "
        "service TEXT NOT NULL DEFAULT 'iMessage', uncanonicalized_id TEXT);"
        "CREATE TABLE chat (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, style INTEGER, "
        "state INTEGER, chat_identifier TEXT, service_name TEXT, display_name TEXT);"
        "CREATE TABLE chat_handle_join (chat_id INTEGER, handle_id INTEGER, UNIQUE(chat_id, handle_id));"
        "CREATE TABLE chat_message_join (chat_id INTEGER, message_id INTEGER, message_date INTEGER DEFAULT 0, "
        "PRIMARY KEY (chat_id, message_id));"
        "CREATE TABLE message_attachment_join (message_id INTEGER, attachment_id INTEGER, "
        "UNIQUE(message_id, attachment_id));" +
        attachment + message +
        "CREATE INDEX chat_message_join_idx_message_id_only ON chat_message_join(message_id);"
        "CREATE INDEX chat_message_join_idx_message_date_id_chat_id ON chat_message_join(chat_id, message_date, message_id);"
        "CREATE INDEX message_attachment_join_idx_message_id ON message_attachment_join(message_id);"
        "CREATE INDEX chat_handle_join_idx_handle_id ON chat_handle_join(handle_id);"
        "CREATE INDEX message_idx_handle ON message(handle_id, date);");
  }

  // Handed to load_messages_index by the conversation tests.
  const std::filesystem::path& path() const { return path_; }
  // Raw access, for rows the helpers can't write, such as text holding invalid bytes, a text
  // handle_id, or a rebuilt `message` table.
  SqlWriter& sql() { return sql_; }

  // ROWID is given explicitly so messages can refer to it. `service` takes its default.
  ChatDb& handle(std::int64_t id, const std::string& address) {
    sql_.run("INSERT INTO handle (ROWID, id) VALUES (?, ?)", {V::of(id), V::of_text(address)});
    return *this;
  }

  // The guid is derived as "chat-<id>". A missing style is bound as an empty Value. Each member
  // becomes a chat_handle_join row, and that table's UNIQUE constraint rejects a repeated member.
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
    // Only these columns exist in every schema the constructor builds.
    std::string columns = "guid, text, attributedBody, handle_id, is_from_me, date, item_type, associated_message_type";
    std::string marks = "?, ?, ?, ?, ?, ?, ?, ?";
    // Without a body, an empty Value goes in, so attributedBody is unset rather than an empty
    // blob.
    std::vector<V> values{V::of_text(m.guid), V::of(m.text), m.body ? V::of_blob(*m.body) : V{}, V::of(m.handle_id),
                          V::of(m.from_me ? 1 : 0), V::of(m.date), V::of(m.item_type), V::of(m.associated_type)};
    // has_column runs a query on every call, so dropping or re-creating `message` later is
    // followed.
    if (has_column("is_audio_message")) add(columns, marks, values, "is_audio_message", V::of(m.audio ? 1 : 0));
    if (has_column("date_edited")) add(columns, marks, values, "date_edited", V::of(m.date_edited));
    if (has_column("date_retracted")) add(columns, marks, values, "date_retracted", V::of(m.date_retracted));
    if (has_column("balloon_bundle_id")) add(columns, marks, values, "balloon_bundle_id", V::of(m.balloon));
    sql_.run("INSERT INTO message (" + columns + ") VALUES (" + marks + ")", values);
    // Read right away: the chat_message_join insert below is an ordinary rowid table, so it would
    // change the connection's last insert rowid.
    const auto rowid = sqlite3_last_insert_rowid(sql_.handle());
    // message_date copies the message's stored date, matching the (chat_id, message_date,
    // message_id) index.
    sql_.run("INSERT INTO chat_message_join (chat_id, message_id, message_date) VALUES (?, ?, ?)",
             {V::of(chat_id), V::of(rowid), V::of(m.date)});
    for (const auto& a : m.attachments) {
      std::int64_t attachment = 0;
      if (a.rowid) {
        attachment = *a.rowid;
      } else {
        std::string acolumns = "guid, mime_type, transfer_name, filename";
        std::string amarks = "?, ?, ?, ?";
        // The guid counter lives for the whole ChatDb, so guids run "att-1", "att-2", and so on
        // across all messages and stay unique.
        std::vector<V> avalues{V::of_text("att-" + std::to_string(++attachments_)), V::of(a.mime_type),
                               V::of(a.transfer_name), V::of(a.filename)};
        if (has_column("uti", "attachment")) add(acolumns, amarks, avalues, "uti", V::of(a.uti));
        if (has_column("total_bytes", "attachment")) add(acolumns, amarks, avalues, "total_bytes", V::of(a.total_bytes));
        if (has_column("is_sticker", "attachment")) add(acolumns, amarks, avalues, "is_sticker", V::of(a.is_sticker));
        if (has_column("hide_attachment", "attachment")) add(acolumns, amarks, avalues, "hide_attachment", V::of(a.hide));
        if (has_column("transfer_state", "attachment"))
          add(acolumns, amarks, avalues, "transfer_state", V::of(a.transfer_state));
        sql_.run("INSERT INTO attachment (" + acolumns + ") VALUES (" + amarks + ")", avalues);
        // Taken before the join insert, for the same reason as the message ROWID.
        attachment = sqlite3_last_insert_rowid(sql_.handle());
      }
      // UNIQUE(message_id, attachment_id) rejects listing the same attachment twice on one
      // message.
      sql_.run("INSERT INTO message_attachment_join (message_id, attachment_id) VALUES (?, ?)",
               {V::of(rowid), V::of(attachment)});
    }
    return rowid;
  }

 private:
  using V = SqlWriter::Value;

  bool has_column(const char* name, const char* table = "message") {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(sql_.handle(), "SELECT 1 FROM pragma_table_info(?) WHERE name = ?", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, table, -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 2, name, -1, SQLITE_STATIC);
    const bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
  }
  // Appends to all three lists at once so column names, placeholders and bound values stay
  // aligned.
  static void add(std::string& columns, std::string& marks, std::vector<V>& values, const char* name, V value) {
    columns += std::string(", ") + name;
    marks += ", ?";
    values.push_back(std::move(value));
  }

  std::filesystem::path path_;
  SqlWriter sql_;
  // Number of attachment rows written so far; it is used only to build their guids.
  int attachments_ = 0;
};

// One contact of an Address Book.
struct ContactRow {
  // Becomes the record's primary key in either layout; its phones and emails each get one row
  // owned by this id.
  std::int64_t id = 0;
  std::optional<std::string> first;
  std::optional<std::string> last;
  std::optional<std::string> organization;
  std::vector<std::string> phones;
  std::vector<std::string> emails;
};

// `mac` writes the Z-prefixed record, phone and email tables; `iphone` writes ABPerson and one
// ABMultiValue table.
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
      // Z_ENT and the labels are left NULL.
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
