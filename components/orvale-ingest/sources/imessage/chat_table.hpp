#pragma once
// The rows of the `chat` table: each chat's style and display name.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orvale-ingest/sqlite/statement.hpp"

namespace orvale::ingest {

struct ChatRow {
  std::int64_t id = 0;
  std::int64_t style = 0;                   // 0 when NULL
  std::optional<std::string> display_name;  // absent when NULL or blank; otherwise as stored
};

// Every row of `chat`, in the table's order.
sqlite::Result<std::vector<ChatRow>> read_chat_table(sqlite3* db);

}  // namespace orvale::ingest
