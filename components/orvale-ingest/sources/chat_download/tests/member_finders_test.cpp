/*
 * Tests the name-based finders, the LinkedIn cell splitters and ThreadMessageIds, which hands out
 * message ids within one thread. The finders look only at member names, so the members here have
 * empty contents. Each case pins down one rule, such as byte-exact matching, ties going to the
 * earlier member, or blank pieces being dropped.
 */
#include <string>

#include <gtest/gtest.h>

#include "download_fixtures.hpp"
#include "orvale-ingest/sources/chat_download/unique_ids.hpp"

namespace orvale::ingest {
namespace {

using Names = std::vector<std::string>;

// Gives every name empty contents, since the finders under test read names only.
ChatMembers names_only(std::vector<std::string> names) {
  std::vector<std::pair<std::string, std::string>> members;
  for (auto& n : names) members.emplace_back(std::move(n), "");
  return ChatMembers::in_memory(std::move(members));
}

// The root is the folder of the shortest list-file path. For example, "b/dms.json" beats
// "aa/groups.json", and "x/Users.json" is no list file, so "y/z/" wins. A list file at the top and
// no list file at all both give "".
TEST(SlackRoot, ShortestListFolder) {
  const struct {
    std::vector<std::string> names;
    std::string root;
  } cases[] = {
      {{"export/more/dms.json", "export/users.json", "export/general/2021-01-01.json"}, "export/"},
      {{"b/users.json", "a/users.json"}, "b/"},               // equally short: the first
      {{"x/channels.json", "users.json"}, ""},                // at the top
      {{"x/Users.json", "y/z/mpims.json"}, "y/z/"},           // names compare byte for byte
      {{"general/2021-01-01.json"}, ""},                      // no list file
      {{"aa/groups.json", "b/dms.json"}, "b/"},
  };
  for (const auto& c : cases) EXPECT_EQ(find_slack_root(names_only(c.names)), c.root) << c.names.front();
}

TEST(LinkedInMessages, ShallowestCsv) {
  // The result is a member index. Case is ignored, so "x/MESSAGES.CSV" at 1 is as shallow as
  // "y/messages.csv" and wins by coming first; the deeper "a/b" file loses.
  EXPECT_EQ(shallowest_messages_csv(names_only({"a/b/messages.csv", "x/MESSAGES.CSV", "y/messages.csv"})), 1u);
  EXPECT_EQ(shallowest_messages_csv(names_only({"messages.json"})), std::nullopt);
  EXPECT_TRUE(is_messages_csv_name("Messages.Csv"));
  EXPECT_FALSE(is_messages_csv_name("messages.csv/x"));
}

TEST(TeamsIds, LastPieceWithoutBots) {
  // Each id is cut to the piece after its last slash, so "a/" keeps an empty id. Pieces starting
  // "28:" or "48:" are dropped, while a bare "48" stays.
  EXPECT_EQ(teams_participant_ids({"8:orgid:abc", "https://x/8:live:ann", "28:bot", "x/48:notes", "a/", "48"}),
            (Names{"8:orgid:abc", "8:live:ann", "", "48"}));
}

TEST(LinkedInCells, NamesAndProfiles) {
  // Cells split at commas, each piece is trimmed and blank pieces vanish, and a CRLF inside a name
  // becomes LF. URLs also lose trailing slashes, so "///" disappears.
  EXPECT_EQ(split_names_cell(" Ann Example , ,Bob\r\nB,  "), (Names{"Ann Example", "Bob\nB"}));
  EXPECT_EQ(split_names_cell(""), Names{});
  EXPECT_EQ(split_profile_urls_cell("https://l.in/in/ann/ , https://l.in/in/bob,///, "),
            (Names{"https://l.in/in/ann", "https://l.in/in/bob"}));
  EXPECT_EQ(trim_profile_url("  https://l.in/in/ann// "), "https://l.in/in/ann");
}

TEST(ThreadMessageIdsTest, TakeAndSuffixes) {
  ThreadMessageIds ids;
  // take reports whether the id was new. take_unique returns a free id unchanged, as with "7";
  // otherwise it appends .1, .2 and so on, skipping taken ids.
  EXPECT_TRUE(ids.take("5"));
  EXPECT_FALSE(ids.take("5"));
  EXPECT_EQ(ids.take_unique("5"), "5.1");
  EXPECT_EQ(ids.take_unique("5"), "5.2");
  EXPECT_TRUE(ids.take("7.1"));
  EXPECT_EQ(ids.take_unique("7"), "7");
  EXPECT_EQ(ids.take_unique("7"), "7.2");  // 7.1 was taken as it stands
  EXPECT_EQ(ids.take_unique("5.1"), "5.1.1");
}

TEST(ThreadMessageIdsTest, ManyIdsAcrossGrowthAndReserves) {
  ThreadMessageIds ids;
  // Starting at 10 slots forces growth across 5000 ids, and reserve(4000) with 3000 already held
  // must keep them all.
  ids.reserve(10);
  for (int i = 0; i < 5000; ++i) {
    if (i == 3000) ids.reserve(4000);  // smaller than what is held: nothing lost
    ASSERT_TRUE(ids.take(std::to_string(i))) << i;
  }
  for (int i = 0; i < 5000; ++i) ASSERT_FALSE(ids.take(std::to_string(i))) << i;
  EXPECT_TRUE(ids.take(""));
  EXPECT_FALSE(ids.take(""));
  EXPECT_EQ(ids.take_unique("4999"), "4999.1");
  EXPECT_TRUE(ids.take("5000"));
}

}  // namespace
}  // namespace orvale::ingest
