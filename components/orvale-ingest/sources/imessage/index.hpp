#pragma once
// The chat index of a Messages database: its handles grouped into people by the Address Book, its
// chats with their members, and which chats a conversation reference stands for.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/model/conversation_ref.hpp"
#include "orvale-ingest/sources/imessage/messages_source.hpp"

namespace orvale::ingest {

// Opens the Messages database at `path` read-only and indexes it with the Address Books in
// `address_books` (their positions make the record keys) and the phone region for address keys.
// Any failure fails the whole load; a partial index is never returned.
IngestResult<MessagesSource> load_messages_index(const std::filesystem::path& path,
                                                   const std::vector<std::filesystem::path>& address_books,
                                                   std::string_view region);

// The chat row ids `ref` stands for, ascending: `UnknownChat`, `UnknownContact` or
// `EmptyConversation` when there are none.
IngestResult<std::vector<std::int64_t>> resolve_conversation_chats(const MessagesSource& source,
                                                                    const ConversationRef& ref);

// One address of the other person of the conversation, or nothing.
std::optional<std::string> conversation_address(const MessagesSource& source, const ConversationRef& ref);

}  // namespace orvale::ingest
