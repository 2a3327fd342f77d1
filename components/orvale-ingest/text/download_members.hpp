#pragma once
#include <string>
#include <string_view>
#include <vector>

// Which members of a chat-service download hold conversations, told by their paths.
namespace orvale::ingest {

// Whether a member of an X data download is a direct-message file: its last "/" component is
// "direct-messages", an optional "-group", an optional "-part" with digits, and ".js".
bool is_x_dm_file(std::string_view member_path);

// Keeps the member paths whose last "/" component is exactly "channel.json".
void channel_json_members(std::vector<std::string>& members);

}  // namespace orvale::ingest
