#pragma once
// What the statements over one conversation's chats share. Chat ids are bound as parameters 1 to n,
// in the order of the list; never written into the statement.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "orvale-ingest/sqlite/statement.hpp"

namespace orvale::ingest {

// Plain messages: no tapbacks, no system items.
inline constexpr const char* kPlainMessageFilter = "COALESCE(m.associated_message_type, 0) = 0 AND COALESCE(m.item_type, 0) = 0";

// One "?" per chat, joined by ",".
std::string chat_placeholders(std::size_t chat_count);

// "WHERE m.ROWID IN (SELECT message_id FROM chat_message_join WHERE chat_id IN (?,…))" and a line feed.
std::string in_chats(std::size_t chat_count);

// Prepares `sql` and binds the chat ids.
sqlite::Result<sqlite::Statement> prepare_for_chats(sqlite3* db, std::string_view sql,
                                                    std::span<const std::int64_t> chats);

}  // namespace orvale::ingest
