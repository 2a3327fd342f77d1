#pragma once
// The rows of `chat_handle_join`: which handles are members of which chat.
#include <cstdint>
#include <vector>

#include "orvale-ingest/sqlite/statement.hpp"

namespace orvale::ingest {

struct ChatMemberRow {
  std::int64_t chat_id = 0;
  std::int64_t handle_id = 0;
};

// Every row of `chat_handle_join`, by chat and then handle, ascending.
sqlite::Result<std::vector<ChatMemberRow>> read_chat_handle_join(sqlite3* db);

}  // namespace orvale::ingest
