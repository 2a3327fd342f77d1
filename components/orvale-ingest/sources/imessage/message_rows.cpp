/*
 * Builds the SQL that reads one conversation's messages and tapbacks, choosing the optional
 * columns after probing the schema. probe_message_columns runs first, and its MessageColumns goes
 * into message_statement, whose column order is what MessageRow's enum reads by position. Chat ids
 * stay placeholders that prepare_for_chats binds.
 */
#include "orvale-ingest/sources/imessage/message_rows.hpp"

#include "orvale-ingest/sources/imessage/statements.hpp"

namespace orvale::ingest {

sqlite::Result<MessageColumns> probe_message_columns(const MessagesSource& source) {
  MessageColumns columns;
  auto audio = column_exists(source, "is_audio_message");
  if (!audio) return std::unexpected(audio.error());
  columns.audio = *audio;
  auto edited = column_exists(source, "date_edited");
  if (!edited) return std::unexpected(edited.error());
  // date_retracted is probed only when date_edited exists, and edits is set only when both exist,
  // so the statement never names one without the other.
  if (*edited) {
    auto retracted = column_exists(source, "date_retracted");
    if (!retracted) return std::unexpected(retracted.error());
    columns.edits = *retracted;
  }
  return columns;
}

std::string message_statement(std::size_t chat_count, MessageColumns columns) {
  // Each attachment summary packs mime type, display name and file path with char(31) between
  // fields and char(30) between attachments; a missing transfer name falls back to the file name.
  std::string sql =
      "SELECT m.ROWID, m.text, m.attributedBody, COALESCE(m.handle_id, 0), COALESCE(m.is_from_me, 0), COALESCE(m.date, 0),\n"
      "EXISTS (SELECT 1 FROM message_attachment_join maj WHERE maj.message_id = m.ROWID),\n"
      "m.guid,\n"
      "(SELECT group_concat(COALESCE(a.mime_type, '') || char(31) || COALESCE(a.transfer_name, a.filename, '') || char(31) "
      "|| COALESCE(a.filename, ''), char(30))\n"
      "FROM message_attachment_join maj JOIN attachment a ON a.ROWID = maj.attachment_id\n"
      "WHERE maj.message_id = m.ROWID),\n";
  // Absent columns become literal zeros so the result always has twelve columns at the positions
  // MessageRow expects.
  sql += columns.audio ? "COALESCE(m.is_audio_message, 0)" : "0";
  sql += ", ";
  sql += columns.edits ? "COALESCE(m.date_edited, 0), COALESCE(m.date_retracted, 0)" : "0, 0";
  sql += "\nFROM message m\n";
  sql += in_chats(chat_count);
  sql += "AND ";
  sql += kPlainMessageFilter;
  sql += "\nORDER BY m.ROWID";
  return sql;
}

sqlite::Result<sqlite::Statement> prepare_message_rows(const MessagesSource& source,
                                                       const std::vector<std::int64_t>& chats, MessageColumns columns) {
  return prepare_for_chats(source.connection.get(), message_statement(chats.size(), columns), chats);
}

sqlite::Result<sqlite::Statement> prepare_reaction_rows(const MessagesSource& source,
                                                        const std::vector<std::int64_t>& chats) {
  std::string sql =
      "SELECT COALESCE(m.handle_id, 0), COALESCE(m.is_from_me, 0), COALESCE(m.date, 0), m.associated_message_type\n"
      "FROM message m\n";
  sql += in_chats(chats.size());
  sql += "AND m.associated_message_type BETWEEN 2000 AND 2999 AND COALESCE(m.item_type, 0) = 0";
  return prepare_for_chats(source.connection.get(), sql, chats);
}

}  // namespace orvale::ingest
