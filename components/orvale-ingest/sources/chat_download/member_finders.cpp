/*
 * These are name-based finders over the members of a download, plus splitters for LinkedIn's
 * comma-separated name and URL cells. Every finder looks only at member names and never reads
 * bytes.
 */
#include "orvale-ingest/sources/chat_download/member_finders.hpp"

#include "orvale-ingest/text/normalize.hpp"
#include "orvale-ingest/text/unicode.hpp"

namespace orvale::ingest {
namespace {

// Every comma starts a new piece, so the result is never empty: "" gives one empty piece, and
// "a,,b" gives "a", "", "b". The callers drop the empty ones.
std::vector<std::string_view> comma_pieces(std::string_view cell) {
  std::vector<std::string_view> pieces;
  for (;;) {
    const std::size_t comma = cell.find(',');
    pieces.push_back(cell.substr(0, comma));
    if (comma == std::string_view::npos) break;
    cell.remove_prefix(comma + 1);
  }
  return pieces;
}

}  // namespace

std::string find_slack_root(const ChatMembers& members) {
  std::optional<std::string_view> root;
  for (std::size_t i = 0; i < members.size(); ++i) {
    const std::string_view name = members.name(i);
    const std::string_view file = member_file_name(name);
    if (file != "users.json" && file != "channels.json" && file != "groups.json" && file != "dms.json" &&
        file != "mpims.json") {
      continue;
    }
    // The prefix is the name with its file name removed, so it is either empty or ends in "/".
    const std::string_view prefix = name.substr(0, name.size() - file.size());
    // The strict "<" keeps the first of equally short prefixes.
    if (!root || prefix.size() < root->size()) root = prefix;
  }
  return std::string(root.value_or(std::string_view()));
}

bool is_messages_csv_name(std::string_view name) noexcept {
  return equals_ignoring_ascii_case(member_file_name(name), "messages.csv");
}

std::optional<std::size_t> shallowest_messages_csv(const ChatMembers& members) {
  return shallowest_member(members, [](std::string_view name) { return is_messages_csv_name(name); });
}

std::vector<std::string> teams_participant_ids(const std::vector<std::string>& members) {
  std::vector<std::string> ids;
  ids.reserve(members.size());
  for (const std::string& member : members) {
    const std::string_view id = member_file_name(member);
    // Only the file-name part of the entry is tested and kept, so "x/28:bot" is dropped and
    // "x/8:abc" gives "8:abc".
    if (id.starts_with("28:") || id.starts_with("48:")) continue;
    ids.emplace_back(id);
  }
  return ids;
}

std::vector<std::string> split_names_cell(std::string_view cell) {
  std::vector<std::string> names;
  for (const std::string_view piece : comma_pieces(cell)) {
    // Normalisation runs before trimming, so white space that only appears after normalising is
    // also trimmed.
    const std::string normalized = normalize_text(piece);
    const std::string_view trimmed = unicode::trim(normalized);
    if (!trimmed.empty()) names.emplace_back(trimmed);
  }
  return names;
}

std::string_view trim_profile_url(std::string_view url) noexcept {
  url = unicode::trim(url);
  while (url.ends_with('/')) url.remove_suffix(1);
  return url;
}

std::vector<std::string> split_profile_urls_cell(std::string_view cell) {
  std::vector<std::string> urls;
  for (const std::string_view piece : comma_pieces(cell)) {
    const std::string_view url = trim_profile_url(piece);
    // Pieces that were only spaces or slashes become empty after trimming and are dropped.
    if (!url.empty()) urls.emplace_back(url);
  }
  return urls;
}

}  // namespace orvale::ingest
