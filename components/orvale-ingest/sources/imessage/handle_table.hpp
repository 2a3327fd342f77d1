#pragma once
// The rows of the `handle` table: one address per row as Messages stores it.
#include <cstdint>
#include <string>
#include <vector>

#include "orvale-ingest/sqlite/statement.hpp"

namespace orvale::ingest {

struct HandleRow {
  std::int64_t id = 0;
  std::string address;  // empty when NULL
};

// Every row of `handle`, in the table's order.
sqlite::Result<std::vector<HandleRow>> read_handle_table(sqlite3* db);

}  // namespace orvale::ingest
