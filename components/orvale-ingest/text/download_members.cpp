/*
 * Tells conversation members of downloads apart by path. Only the part after the last slash is
 * tested, either against a pattern compiled once on first use or against the exact name
 * channel.json.
 */
#include "orvale-ingest/text/download_members.hpp"

#include "orvale-ingest/base/stop_program.hpp"
#include "orvale-ingest/text/pattern.hpp"

namespace orvale::ingest {
namespace {

std::string_view last_component(std::string_view path) noexcept {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool is_x_dm_file(std::string_view member_path) {
  static const Pattern pattern(R"(^direct-messages(-group)?(-part\d+)?\.js$)", "direct-message file pattern compiles");
  // "data/direct-messages-group-part2.js" matches and "direct-messages.json" does not.
  const auto matched = pattern.matches(last_component(member_path));
  // An anchored pattern without nested repeats cannot reach a match limit; only memory can fail.
  if (!matched) stop_program("direct-message file pattern runs: " + matched.error().message);
  return *matched;
}

void channel_json_members(std::vector<std::string>& members) {
  // The comparison is on exact bytes, so "Channel.json" and "channel.json.bak" are dropped.
  std::erase_if(members, [](const std::string& path) { return last_component(path) != "channel.json"; });
}

}  // namespace orvale::ingest
