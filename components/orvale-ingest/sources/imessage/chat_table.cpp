/*
 * Reads every chat row as its id, style and display name. The statement reads a NULL style as 0,
 * and blank names are dropped.
 */
#include "orvale-ingest/sources/imessage/chat_table.hpp"

#include "orvale-ingest/text/unicode.hpp"

namespace orvale::ingest {
namespace {

constexpr std::string_view kStatement = "SELECT ROWID, COALESCE(style, 0), display_name FROM chat";
enum Column { kId, kStyle, kDisplayName };

sqlite::Result<ChatRow> map_row(const sqlite::Row& row) {
  auto id = row.integer(kId);
  if (!id) return std::unexpected(id.error());
  auto style = row.integer(kStyle);
  if (!style) return std::unexpected(style.error());
  ChatRow chat{*id, *style, row.optional_text(kDisplayName)};
  // A name made only of blank characters becomes absent. A non-blank name is kept untrimmed.
  if (chat.display_name && unicode::is_blank(*chat.display_name)) chat.display_name.reset();
  return chat;
}

}  // namespace

sqlite::Result<std::vector<ChatRow>> read_chat_table(sqlite3* db) { return sqlite::read_rows(db, kStatement, map_row); }

}  // namespace orvale::ingest
