#pragma once
// Snapchat downloads: "chat_history.json" with display names from "friends.json".
#include <optional>

#include "orvale-ingest/sources/chat_download/members.hpp"
#include "orvale-ingest/sources/chat_download/records.hpp"

namespace orvale::ingest {

// Nothing when the shallowest "chat_history.json" is missing, does not parse or is no object.
ChatResult<std::optional<ChatDownload>> read_snapchat_export(const ChatMembers& members);

}  // namespace orvale::ingest
