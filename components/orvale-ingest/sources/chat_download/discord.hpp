#pragma once
// Discord data packages: the direct and group direct-message channels of "channel.json" and
// "messages.json", every message the user's own.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orvale-ingest/json/value.hpp"
#include "orvale-ingest/sources/chat_download/members.hpp"
#include "orvale-ingest/sources/chat_download/records.hpp"

namespace orvale::ingest {

// Some "channel.json" lies in a folder whose name begins with "c".
bool looks_like_discord_package(const ChatMembers& members);

// The direct and group channels of the package; members that do not parse are passed over.
ChatResult<ChatDownload> read_discord_package(const ChatMembers& members);

// An id as the package writes it: a number's text as written (snowflakes exceed what a double
// holds), a non-empty string as it stands; nothing for anything else.
std::optional<std::string> json_scalar_string(const json::JsonValue* value);

// The channel index: channel id to description text.
using ChannelIndex = std::map<std::string, std::string, std::less<>>;
ChannelIndex sorted_name_map(std::vector<std::pair<std::string, std::string>> entries);

// The other person of a direct channel from its index text "Direct Message with NAME" (a
// "#" and digits after NAME dropped); nothing for any other text.
std::optional<std::string_view> direct_message_name(std::string_view index_text);

}  // namespace orvale::ingest
