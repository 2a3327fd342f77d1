#include "orvale-ingest/sources/imessage/messages_source.hpp"

#include "orvale-ingest/sqlite/open.hpp"

namespace orvale::ingest {

IngestResult<MessagesSource> reopen_messages_source(const MessagesSource& source) {
  auto connection = open_db_read_only(source.path);
  if (!connection) return std::unexpected(connection.error());
  return MessagesSource{source.backup, source.path, std::move(*connection), source.handles, source.names, source.chats};
}

IngestResult<bool> column_exists(const MessagesSource& source, std::string_view name) {
  // The table is bound as message; a row comes back only when the column exists, so the first
  // step's true or false is the answer.
  auto stmt = sqlite::Statement::prepare(source.connection.get(), "SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2");
  if (!stmt) return std::unexpected(stmt.error());
  if (auto s = stmt->bind_text(1, "message"); !s) return std::unexpected(s.error());
  if (auto s = stmt->bind_text(2, name); !s) return std::unexpected(s.error());
  return stmt->step();
}

IngestResult<std::vector<std::string>> table_columns(const MessagesSource& source, std::string_view table) {
  // The table name is bound, never written into the statement.
  auto stmt = sqlite::Statement::prepare(source.connection.get(), "SELECT name FROM pragma_table_info(?1)");
  if (!stmt) return std::unexpected(stmt.error());
  if (auto s = stmt->bind_text(1, table); !s) return std::unexpected(s.error());
  std::vector<std::string> names;
  for (;;) {
    auto more = stmt->step();
    if (!more) return std::unexpected(more.error());
    if (!*more) return names;
    // A NULL name is kept as an empty string so positions still match SQLite's order.
    names.push_back(stmt->row().optional_text(0).value_or(""));
  }
}

}  // namespace orvale::ingest
