/*
 * Maps each row of `handle` to a `HandleRow` through the shared `read_rows` helper.
 */
#include "orvale-ingest/sources/imessage/handle_table.hpp"

namespace orvale::ingest {
namespace {

constexpr std::string_view kStatement = "SELECT ROWID, id FROM handle";
// Indexes follow the SELECT order: ROWID is column 0 and `id` is column 1.
enum Column { kId, kAddress };

sqlite::Result<HandleRow> map_row(const sqlite::Row& row) {
  auto id = row.integer(kId);
  if (!id) return std::unexpected(id.error());
  // A failing ROWID fails the row, while a NULL address becomes empty.
  return HandleRow{*id, row.optional_text(kAddress).value_or("")};
}

}  // namespace

sqlite::Result<std::vector<HandleRow>> read_handle_table(sqlite3* db) { return sqlite::read_rows(db, kStatement, map_row); }

}  // namespace orvale::ingest
