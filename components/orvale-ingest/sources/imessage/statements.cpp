/*
 * Builds the shared chat filter with one placeholder per chat and binds the ids in list order, so
 * the SQL and the binding must come from the same list.
 */
#include "orvale-ingest/sources/imessage/statements.hpp"

namespace orvale::ingest {

std::string chat_placeholders(std::size_t n) {
  std::string p;
  // Three chats give ?,?,?; zero chats give an empty string.
  for (std::size_t i = 0; i < n; ++i) p += i == 0 ? "?" : ",?";
  return p;
}

std::string in_chats(std::size_t n) {
  return "WHERE m.ROWID IN (SELECT message_id FROM chat_message_join WHERE chat_id IN (" + chat_placeholders(n) + "))\n";
}

sqlite::Result<sqlite::Statement> prepare_for_chats(sqlite3* db, std::string_view sql,
                                                    std::span<const std::int64_t> chats) {
  auto stmt = sqlite::Statement::prepare(db, sql);
  if (!stmt) return stmt;
  if (auto bound = stmt->bind_integers(chats); !bound) return std::unexpected(bound.error());
  return stmt;
}

}  // namespace orvale::ingest
