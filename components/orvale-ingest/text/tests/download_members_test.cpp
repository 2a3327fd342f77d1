/*
 * Checks which archive paths is_x_dm_file accepts, and that channel_json_members keeps only
 * members whose last path component is exactly channel.json.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvale-ingest/text/download_members.hpp"

namespace orvale::ingest {
namespace {

using Names = std::vector<std::string>;

// The table shows the rules. Only a forward slash starts the last component. The name is
// case-sensitive. An optional "-group" and a "-part" with at least one digit may follow. ".js"
// must be the true end, so a trailing line feed fails.
TEST(IsXDmFile, Table) {
  const struct {
    const char* path;
    bool dm;
  } cases[] = {
      {"data/direct-messages.js", true},
      {"direct-messages-group.js", true},
      {"data/direct-messages-part2.js", true},
      {"data/direct-messages-group-part12.js", true},
      {"data/direct-messages-headers.js", false},
      {"data/direct-messages.js.bak", false},
      {"data\\direct-messages.js", false},    // a backslash separates nothing
      {"data/direct-messages-part.js", false},  // "-part" needs digits
      {"data/Direct-messages.js", false},
      {"data/direct-messages.js\n", false},     // "$" is the true end
      {"data/direct-messages-part\xD9\xA2.js", true},  // \d is any decimal digit
      {"data/direct-messages-part\xFF.js", false},     // ill-formed bytes never match
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_x_dm_file(c.path), c.dm) << c.path;
}

TEST(ChannelJsonMembers, LastComponentExactly) {
  // The survivors keep their order. A different case or any suffix after .json removes a member,
  // and a member with no directory still counts.
  Names members{"c1/channel.json", "channel.json", "c2/Channel.json", "c3/channel.json.bak", "c4/messages.json"};
  channel_json_members(members);
  EXPECT_EQ(members, (Names{"c1/channel.json", "channel.json"}));
}

}  // namespace
}  // namespace orvale::ingest
