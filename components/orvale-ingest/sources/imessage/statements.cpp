#include "orvale-ingest/sources/imessage/statements.hpp"

namespace orvale::ingest {
namespace {

std::string placeholders(std::size_t n) {
  std::string p;
  for (std::size_t i = 0; i < n; ++i) p += i == 0 ? "?" : ",?";
  return p;
}

std::string in_chats(std::size_t n) {
  return "WHERE m.ROWID IN (SELECT message_id FROM chat_message_join WHERE chat_id IN (" + placeholders(n) + "))\n";
}

}  // namespace

std::string message_statement(std::size_t chat_count, MessageColumns columns) {
  std::string sql =
      "SELECT m.ROWID, m.text, m.attributedBody, COALESCE(m.handle_id, 0), COALESCE(m.is_from_me, 0), COALESCE(m.date, 0),\n"
      "EXISTS (SELECT 1 FROM message_attachment_join maj WHERE maj.message_id = m.ROWID),\n"
      "m.guid,\n"
      "(SELECT group_concat(COALESCE(a.mime_type, '') || char(31) || COALESCE(a.transfer_name, a.filename, '') || char(31) "
      "|| COALESCE(a.filename, ''), char(30))\n"
      "FROM message_attachment_join maj JOIN attachment a ON a.ROWID = maj.attachment_id\n"
      "WHERE maj.message_id = m.ROWID),\n";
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

std::string reaction_statement(std::size_t chat_count) {
  std::string sql =
      "SELECT COALESCE(m.handle_id, 0), COALESCE(m.is_from_me, 0), COALESCE(m.date, 0), m.associated_message_type\n"
      "FROM message m\n";
  sql += in_chats(chat_count);
  sql += "AND m.associated_message_type BETWEEN 2000 AND 2999 AND COALESCE(m.item_type, 0) = 0";
  return sql;
}

}  // namespace orvale::ingest
