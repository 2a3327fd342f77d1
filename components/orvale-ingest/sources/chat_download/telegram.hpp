#pragma once
// Telegram desktop exports ("result.json"): the whole account or one chat.
#include <optional>
#include <string>

#include "orvale-ingest/json/value.hpp"
#include "orvale-ingest/sources/chat_download/members.hpp"
#include "orvale-ingest/sources/chat_download/records.hpp"

namespace orvale::ingest {

// The parsed export: the shallowest "result.json" (or the only member), when it is an export of one
// chat ("messages" and "type") or of the account ("chats" holding "list"). Nothing otherwise.
ChatResult<std::optional<json::JsonDocument>> find_telegram_export(const ChatMembers& members);

// A message's "text": a string as it stands, or the concatenation of an entity array's strings and
// the non-blank "text" of its objects (as they stand). Empty for anything else.
std::string telegram_text(const json::JsonValue& text);

// The personal chats and groups of the export; nothing when it is no Telegram export.
ChatResult<std::optional<ChatDownload>> read_telegram_export(const ChatMembers& members);
// The same from the parsed export.
ChatDownload read_telegram_value(const json::JsonValue& root);

}  // namespace orvale::ingest
