/*
 * Tests reading a Discord data package. A package is recognised by its channel paths, JSON scalars
 * are read as id strings, direct-message names are parsed from the index, and read_discord_package
 * combines account/user.json, messages/index.json and each channel folder's channel.json and
 * messages.json into threads, names and a self id.
 */
#include <gtest/gtest.h>

#include "download_fixtures.hpp"

namespace orvale::ingest {
namespace {

using Names = std::vector<std::string>;
using Members = std::vector<std::pair<std::string, std::string>>;

// Only a lower-case channel.json inside a folder beginning with lower-case c under messages/
// counts. A top-level file, another letter or capitals do not.
TEST(DiscordPackage, Recognised) {
  const struct {
    const char* what;
    Members members;
    bool discord;
  } cases[] = {
      {"channel folder beginning with c", {{"messages/c123/channel.json", "{}"}}, true},
      {"at the top", {{"channel.json", "{}"}}, false},
      {"folder beginning with another letter", {{"messages/d123/channel.json", "{}"}}, false},
      {"upper-case C", {{"messages/C123/channel.json", "{}"}}, false},
      {"file name in capitals", {{"messages/c123/Channel.json", "{}"}}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(looks_like_discord_package(ChatMembers::in_memory(c.members)), c.discord) << c.what;
  }
}

// Numbers are taken from their source text, so 64-bit ids such as 2^64-1 keep every digit. Strings
// are returned as written, spaces included. An empty string, null, an array or a missing key gives
// nullopt.
TEST(DiscordPackage, ScalarIds) {
  const struct {
    std::string_view json;
    std::optional<std::string> id;
  } cases[] = {
      {R"({"v": 18446744073709551615})", "18446744073709551615"},
      {R"({"v": 1234567890123456789})", "1234567890123456789"},  // above 2^53: from the text, not a double
      {R"({"v": -5})", "-5"},
      {R"({"v": "abc"})", "abc"},
      {R"({"v": " "})", " "},
      {R"({"v": ""})", std::nullopt},
      {R"({"v": null})", std::nullopt},
      {R"({"v": [1]})", std::nullopt},
      {R"({})", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto doc = json::parse_json_value_bytes(c.json);
    ASSERT_TRUE(doc) << c.json;
    EXPECT_EQ(json_scalar_string(doc->find("v")), c.id) << c.json;
  }
}

// The prefix "Direct Message with " must match exactly, case and trailing space included. A final
// '#' followed only by digits, or by nothing, is cut at the last '#', so "a#b#99" gives "a#b". A
// non-digit tail such as "#12ab" keeps the whole text.
TEST(DiscordPackage, DirectMessageNames) {
  const struct {
    std::string_view text;
    std::optional<std::string_view> name;
  } cases[] = {
      {"Direct Message with bo#1234", "bo"},
      {"Direct Message with bo#12ab", "bo#12ab"},
      {"Direct Message with bo#", "bo"},
      {"Direct Message with a#b#99", "a#b"},
      {"Direct Message with ", ""},
      {"Direct Message with", std::nullopt},
      {"direct message with bo", std::nullopt},
      {"Group chat", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(direct_message_name(c.text), c.name) << c.text;

  // Keys come out sorted, and a repeated key keeps its first value, "2".
  EXPECT_EQ(sorted_name_map({{"b", "2"}, {"a", "1"}, {"b", "3"}}), (ChannelIndex{{"a", "1"}, {"b", "2"}}));
}

TEST(DiscordReader, ChannelsMessagesAndNames) {
  const Members members{
      {"package/account/user.json", R"({"id": 111111111111111111, "global_name": null, "username": " me_user "})"},
      {"package/messages/index.json",
       R"({"222": "Direct Message with bo#0042", "333": "Direct Message with cy#ab", "444": "Direct Message with ignored", "555": null})"},
      // Sorted by member name: c222 before c333 before c444 ...
      {"package/messages/c444/channel.json", R"({"type": "GROUP_DM", "id": "444", "recipients": ["7", 8], "name": " Climbers "})"},
      {"package/messages/c444/messages.json", R"([{"ID": 1, "Timestamp": "2022-01-01 00:00:00", "Contents": "group", "Attachments": ""}])"},
      {"package/messages/c222/channel.json", R"({"type": 1, "id": 222, "recipients": [999999999999999999, 111111111111111111]})"},
      {"package/messages/c222/messages.json", R"([
        {"ID": 1234567890123456789, "Timestamp": "2022-01-02 10:00:00.123000+00:00", "Contents": " hi ", "Attachments": ""},
        {"ID": 1234567890123456789, "Timestamp": "2022-01-02 10:00:01", "Contents": "repeat id"},
        {"Timestamp": "2022-01-02 10:00:02", "Contents": "no id",
         "Attachments": "https://cdn.example/a.zip https://cdn.example/b.GIF?ex=1"},
        {"ID": "7", "Timestamp": "2022-01-02 10:00:03", "Attachments": "https://cdn.example/a.zip"},
        {"ID": "8", "Contents": "no time"},
        {"ID": "9", "Timestamp": "later", "Contents": "bad time"}
      ])"},
      {"package/messages/c333/channel.json", R"({"type": "DM", "id": "333", "recipients": ["3"], "name": "not a title"})"},
      {"package/messages/c555/channel.json", R"({"type": 0, "id": "555", "recipients": ["5"]})"},
      {"package/messages/c556/channel.json", R"({"type": "GUILD_TEXT", "id": "556"})"},
      {"package/messages/c557/channel.json", R"({"type": "DM", "recipients": ["5"]})"},
      {"package/messages/c558/channel.json", "not json"},
  };
  auto read = read_discord_package(ChatMembers::in_memory(members));
  ASSERT_TRUE(read) << test::error_text(read);
  const std::string self = "111111111111111111";
  // The account id is a JSON number above 2^53, and it survives digit for digit.
  EXPECT_EQ(read->self_id, self);
  ASSERT_EQ(read->threads.size(), 3u);

  const ChatThread& dm = read->threads[0];
  EXPECT_EQ(dm.id, "222");
  EXPECT_EQ(dm.kind, ThreadKind::direct);
  EXPECT_FALSE(dm.title);
  // Recipients keep their order, and self is appended only when it is not already among them.
  EXPECT_EQ(dm.participants, (Names{"999999999999999999", self}));
  // Message ids: the repeated id is dropped, and the message without an id takes its timestamp
  // 1641117602 (10:00:02 UTC) as its id. The messages without a time or with an unparsable time
  // are dropped.
  EXPECT_EQ(test::message_ids(dm), (Names{"1234567890123456789", "1641117602", "7"}));
  EXPECT_EQ(dm.messages[0].text, "hi");
  // The fractional part of the timestamp is discarded, leaving 10:00:00 UTC.
  EXPECT_EQ(dm.messages[0].sent_at, 1641117600);
  EXPECT_EQ(dm.messages[0].sender, self);
  EXPECT_EQ(dm.messages[0].kind, MessageKind::text);
  // This message has a zip and a GIF with a query string. One image extension, in any case, makes
  // the message an image.
  EXPECT_EQ(dm.messages[1].kind, MessageKind::image);
  EXPECT_EQ(dm.messages[2].kind, MessageKind::attachment);
  EXPECT_EQ(dm.messages[2].text, "");

  const ChatThread& other_dm = read->threads[1];
  EXPECT_EQ(other_dm.id, "333");
  EXPECT_FALSE(other_dm.title);
  EXPECT_EQ(other_dm.participants, (Names{"3", self}));
  EXPECT_TRUE(other_dm.messages.empty());  // no messages.json: finishing drops it

  const ChatThread& group = read->threads[2];
  EXPECT_EQ(group.id, "444");
  EXPECT_EQ(group.kind, ThreadKind::group);
  // A DM's name field is ignored, while a group's name is trimmed into its title.
  EXPECT_EQ(group.title, "Climbers");
  EXPECT_EQ(group.participants, (Names{"7", "8", self}));

  // Self is named by the trimmed username because global_name is null. Each DM's other recipient
  // takes the index name with a trailing digit-only #tag removed. The group's index entry and the
  // null entry name nobody.
  EXPECT_EQ(read->names, (NameTable{{self, "me_user"}, {"999999999999999999", "bo"}, {"3", "cy#ab"}}));
}

// Without account/user.json, self is "me", every message is sent by "me", and "me" is appended to
// the participants.
TEST(DiscordReader, WithoutAnAccountEveryMessageIsMine) {
  const Members members{
      {"messages/c1/channel.json", R"({"type": "DM", "id": "1", "recipients": ["2"]})"},
      {"messages/c1/messages.json", R"([{"ID": "10", "Timestamp": "2022-01-02 10:00:00", "Contents": "hi"}])"},
      {"messages/index.json", R"({"1": "Direct Message with two#0001"})"},
  };
  auto read = read_discord_package(ChatMembers::in_memory(members));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->self_id, "me");
  ASSERT_EQ(read->threads.size(), 1u);
  EXPECT_EQ(read->threads[0].participants, (Names{"2", "me"}));
  EXPECT_EQ(read->threads[0].messages[0].sender, "me");
  EXPECT_EQ(read->names, (NameTable{{"2", "two"}}));

  // An account file that parses names "me" even without an id.
  auto named = read_discord_package(ChatMembers::in_memory(
      {{"account/user.json", R"({"global_name": "Me Myself", "username": "me1"})"}, members[0], members[1]}));
  ASSERT_TRUE(named);
  // global_name is preferred over username as the name of "me".
  EXPECT_EQ(named->names.at("me"), "Me Myself");
}

}  // namespace
}  // namespace orvale::ingest
