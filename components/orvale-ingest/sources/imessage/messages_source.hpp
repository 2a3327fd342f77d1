#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "orvale-ingest/sources/imessage/phone_backup.hpp"
#include "orvale-ingest/sqlite/statement.hpp"

namespace orvale::ingest {

// One row of `handle`.
struct HandleEntry {
  std::string address;  // as Messages stores it; empty when NULL
  std::string person;   // the person key that groups the handles of one person
  bool operator==(const HandleEntry&) const = default;
};

// One row of `chat`.
struct ChatEntry {
  static constexpr std::int64_t kOneToOne = 45;
  static constexpr std::int64_t kGroup = 43;
  std::int64_t style = 0;
  std::optional<std::string> display_name;  // absent when NULL or blank; otherwise as stored
  std::vector<std::int64_t> handle_ids;      // ascending
  bool operator==(const ChatEntry&) const = default;
};

using HandleMap = std::unordered_map<std::int64_t, HandleEntry>;
using NameMap = std::unordered_map<std::string, std::string>;  // record key to display name
using ChatMap = std::map<std::int64_t, ChatEntry>;

// An opened Messages database with its index. The maps are built once and shared, never changed, by
// every working copy; each copy owns its connection and is used by one thread at a time.
struct MessagesSource {
  std::optional<PhoneBackup> backup;  // set only for the sms.db of an iPhone backup
  std::filesystem::path path;
  sqlite::Connection connection;
  std::shared_ptr<const HandleMap> handles;
  std::shared_ptr<const NameMap> names;
  std::shared_ptr<const ChatMap> chats;
};

// A working copy: its own read-only connection on the same file, the same shared maps.
IngestResult<MessagesSource> reopen_messages_source(const MessagesSource& source);

// Whether the table `message` has the column `name`.
IngestResult<bool> column_exists(const MessagesSource& source, std::string_view name);

// The columns of `table`, in SQLite's order; none for a table that does not exist.
IngestResult<std::vector<std::string>> table_columns(const MessagesSource& source, std::string_view table);

}  // namespace orvale::ingest
