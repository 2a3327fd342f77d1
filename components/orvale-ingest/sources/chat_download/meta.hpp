#pragma once
// Messenger and Instagram downloads: the classic message files ("messages/…/message_N.json",
// snake_case keys) and the newer one-file-per-conversation camelCase layout ("senderName").
#include <optional>
#include <string>
#include <string_view>

#include "orvale-ingest/json/value.hpp"
#include "orvale-ingest/sources/chat_download/members.hpp"
#include "orvale-ingest/sources/chat_download/records.hpp"

namespace orvale::ingest {

// A member of the classic layout by its name alone: under "messages/", file name "message_" digits ".json".
bool is_meta_message_file_name(std::string_view name) noexcept;
// A camelCase conversation file: longer than 11 bytes, holding "\"senderName\"", parsing as JSON
// with a "messages" array of which some element has "senderName". The parsed value, or nothing.
std::optional<json::JsonDocument> parse_meta_e2ee_json(std::string_view bytes);
bool is_meta_e2ee_json(std::string_view bytes);

// Some member is a Meta message file.
ChatResult<bool> is_meta_export(const ChatMembers& members);
// Some member's name, ASCII letters lowered, contains "instagram".
bool is_instagram_export(const ChatMembers& members);

// Meta's way of writing UTF-8 as one character per byte, undone where that is what happened.
std::string repair_meta_encoding(std::string_view text);
// The non-blank string under `key`, repaired, normalised and trimmed; nothing when it comes out empty.
std::optional<std::string> read_meta_text(const json::JsonValue& object, std::string_view key);

// The threads of the Meta message files, each file parsed once; nothing when no member is a Meta
// message file. Only a member that cannot be read fails.
ChatResult<std::optional<ChatDownload>> read_meta_export(const ChatMembers& members);

}  // namespace orvale::ingest
