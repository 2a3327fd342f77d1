#pragma once
// Slack workspace exports: list files ("users.json", "channels.json", …) at the export root and one
// folder of day files ("2021-03-04.json") per conversation.
#include <optional>
#include <string>
#include <string_view>

#include "orvale-ingest/json/value.hpp"
#include "orvale-ingest/sources/chat_download/members.hpp"
#include "orvale-ingest/sources/chat_download/records.hpp"

namespace orvale::ingest {

// A file name of four, two and two digits joined by "-", then ".json".
bool is_slack_day_file_name(std::string_view file_name);
// Some member lies in a folder and has a day-file name.
bool looks_like_slack_export(const ChatMembers& members);
// The member name begins with the export root and its file name is a day-file name.
bool is_slack_day_file(std::string_view name, std::string_view root);

// The list file named exactly root + `file_name` (the first such member), parsed; null when it is
// missing or not JSON. Its elements are those of a top-level array (none for any other value).
ChatResult<json::JsonDocument> read_json_list_member(const ChatMembers& members, std::string_view root,
                                                     std::string_view file_name);

// The shown name of a user or a message's "user_profile": the first non-blank of
// profile.real_name, real_name, profile.display_name and name, normalised and trimmed.
std::optional<std::string> slack_user_name(const json::JsonValue& user);

// A message text as shown: mentions, channel links and links written as "<…>" markup become
// readable ("@" and the user's name from `names`, "#channel", a link's label), then character
// references are decoded, then the text is normalised and trimmed.
std::string clean_slack_text(std::string_view text, const NameTable& names);

// The conversations with day files, the messages people wrote and the names of the users. Fails
// only when a member cannot be read.
ChatResult<ChatDownload> read_slack_export(const ChatMembers& members);

}  // namespace orvale::ingest
