/*
 * Reads every chat_handle_join row as a pair of chat id and handle id, sorted so each chat's
 * members sit together.
 */
#include "orvale-ingest/sources/imessage/chat_handle_join.hpp"

namespace orvale::ingest {
namespace {

constexpr std::string_view kStatement = "SELECT chat_id, handle_id FROM chat_handle_join ORDER BY chat_id, handle_id";
enum Column { kChat, kHandle };

// If either column fails to read as an integer, the whole read fails.
sqlite::Result<ChatMemberRow> map_row(const sqlite::Row& row) {
  auto chat = row.integer(kChat);
  if (!chat) return std::unexpected(chat.error());
  auto handle = row.integer(kHandle);
  if (!handle) return std::unexpected(handle.error());
  return ChatMemberRow{*chat, *handle};
}

}  // namespace

sqlite::Result<std::vector<ChatMemberRow>> read_chat_handle_join(sqlite3* db) {
  return sqlite::read_rows(db, kStatement, map_row);
}

}  // namespace orvale::ingest
