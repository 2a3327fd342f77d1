#pragma once
// Member finders and cell readers the Slack, Teams and LinkedIn readers share with detection.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/sources/chat_download/members.hpp"

namespace orvale::ingest {

// The Slack export root: the shortest folder prefix (ending in "/", or empty at the top) of the
// members named exactly "users.json", "channels.json", "groups.json", "dms.json" or "mpims.json"
// (byte for byte); the first of equally short ones; empty without any.
std::string find_slack_root(const ChatMembers& members);

// The file name is "messages.csv", ASCII case ignored.
bool is_messages_csv_name(std::string_view name) noexcept;
// The shallowest LinkedIn messages file.
std::optional<std::size_t> shallowest_messages_csv(const ChatMembers& members);

// Teams member ids: each entry's text after its last "/", those beginning "28:" or "48:" dropped
// (an empty result stays).
std::vector<std::string> teams_participant_ids(const std::vector<std::string>& members);

// LinkedIn's TO cell: the pieces between ",", normalised and trimmed, empty ones dropped.
std::vector<std::string> split_names_cell(std::string_view cell);
// Trimmed, every trailing "/" removed.
std::string_view trim_profile_url(std::string_view url) noexcept;
// LinkedIn's RECIPIENT PROFILE URLS cell: the pieces between "," through `trim_profile_url`, empty ones dropped.
std::vector<std::string> split_profile_urls_cell(std::string_view cell);

}  // namespace orvale::ingest
