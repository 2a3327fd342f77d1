/*
 * Tests for the X direct-message reader. They check which member names count as direct-message
 * files and how a script body's JSON is cut out. They also check how a trailing short link is
 * removed, including against the plain regular expression. Finally, they check how
 * parse_x_direct_messages merges conversations from several files with the account file into
 * threads, participants, messages and names.
 */
#include <gtest/gtest.h>

#include <random>

#include "download_fixtures.hpp"
#include "orvale-ingest/text/download_members.hpp"
#include "orvale-ingest/text/pattern.hpp"

namespace orvale::ingest {
namespace {

using Names = std::vector<std::string>;

TEST(XFiles, MemberNames) {
  // A direct-message file is named "direct-messages", optionally followed by "-group" and by
  // "-part" plus digits, then ".js", in exactly this case and in any folder. Apart from these,
  // only a file named exactly "account.js" counts as an X member, again case-sensitive.
  const struct {
    std::string_view name;
    bool dm_file;
    bool export_member;
  } cases[] = {
      {"data/direct-messages.js", true, true},
      {"data/sub/direct-messages-group-part0003.js", true, true},
      {"direct-messages-part1.js", true, true},
      {"data/direct-messages.json", false, true},  // kept as JSON, but no direct-message file
      {"data/Direct-Messages.js", false, false},
      {"data/direct-messages-part.js", false, false},
      {"data/account.js", false, true},
      {"data/Account.js", false, false},
      {"data/direct-message-headers.js", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_x_dm_file(c.name), c.dm_file) << c.name;
    EXPECT_EQ(is_chat_download_member(c.name), c.export_member) << c.name;
    EXPECT_EQ(is_x_export_member(c.name), c.dm_file || member_file_name(c.name) == "account.js") << c.name;
  }
}

TEST(XFiles, ScriptBodies) {
  // The JSON after the first "=" is parsed, with trailing semicolons and whitespace ignored, and a
  // body with no "=" is parsed whole. Bytes that are not UTF-8, cut-off JSON and an empty body all
  // fail.
  const struct {
    std::string_view bytes;
    bool parses;
  } cases[] = {
      {"window.YTD.direct_messages.part0 = [ {\"a\": 1} ];\n", true},
      {"window.YTD.account.part0 = [];;\r\n", true},
      {"[1, 2]", true},
      {"x = {\"k\": \"a=b\"}", true},  // only the first "=" counts
      {"window.YTD.x = [ \"caf\xE9\" ]", false},  // not UTF-8
      {"window.YTD.x = [ 1, ", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_x_js_file(c.bytes).has_value(), c.parses) << c.bytes;
}

TEST(XFiles, TrailingShortLink) {
  // Only a link at the very end is removed, together with the whitespace before it, including
  // no-break space. The link needs a non-empty path and no trailing space, and it may follow a
  // word directly. Of two links, only the last one goes.
  const struct {
    std::string_view text;
    std::string_view host;
    std::string_view kept;
  } cases[] = {
      {"look https://t.co/abc123", "t.co", "look"},
      {"look \u00A0 https://t.co/abc123", "t.co", "look"},
      {"https://t.co/abc", "t.co", ""},
      {"see https://t.co/abc and more", "t.co", "see https://t.co/abc and more"},
      {"see https://t.co/abc ", "t.co", "see https://t.co/abc "},
      {"see https://t.co/", "t.co", "see https://t.co/"},
      {"see https://tXco/abc", "t.co", "see https://tXco/abc"},  // the host's "." is literal
      {"seehttps://t.co/abc", "t.co", "see"},
      {"a https://t.co/x https://t.co/y", "t.co", "a https://t.co/x"},
      {"look https://x.example/abc", "x.example", "look"},
      {"look https://t.co/abc", "x.example", "look https://t.co/abc"},
      {"", "t.co", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(without_trailing_short_link(c.text, c.host), c.kept) << c.text;
}

// The scan that finds where a match can begin must not change the match the plain pattern finds.
TEST(XFiles, TrailingShortLinkAgreesWithThePlainPattern) {
  const Pattern plain(R"(\s*https://t\.co/\S+$)", "test pattern compiles");
  const std::string_view pieces[] = {" ", "  ", "\u3000", "\n", "https://t.co/", "ab", "https://", "t.co", "/", "x", "é"};
  std::mt19937 random(17);
  // Each text has 0 to 7 pieces, so the empty text is included. The expected result cuts out the
  // plain pattern's single match. The fixed seed makes the 4,000 texts the same on every run.
  for (int round = 0; round < 4000; ++round) {
    std::string text;
    const int count = static_cast<int>(random() % 8);
    for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
    const auto found = plain.find(text);
    ASSERT_TRUE(found);
    const std::string expected = *found ? text.substr(0, (*found)->begin()) + text.substr((*found)->end()) : text;
    EXPECT_EQ(without_trailing_short_link(text, "t.co"), expected) << text;
  }
}

// The display name is trimmed but keeps its inner double space, as the name table check shows.
constexpr std::string_view kAccount =
    R"(window.YTD.account.part0 = [ { "account" : { "accountId" : "100", "accountDisplayName" : " Ann  A " } } ];)";

// Wraps a JSON body in the script assignment form that an X download holds.
std::string dm_file(std::string_view variable, std::string_view body) {
  return "window.YTD." + std::string(variable) + ".part0 = " + std::string(body) + ";\n";
}

TEST(XReader, ConversationsParticipantsAndMessages) {
  // Message m1 has media, so its t.co link is cut and its entities are decoded, while m2 keeps its
  // link because its mediaUrls is empty. The repeated m1, the message with no sender and the one
  // with an unreadable time are dropped. The last two messages have no id and share the same
  // second.
  const std::string one_to_one = dm_file("direct_messages", R"([
    {"dmConversation": {"conversationId": "100-200", "messages": [
      {"messageCreate": {"senderId": "200", "createdAt": "2023-05-01T10:00:00.000Z", "id": "m1",
                         "text": "Tom &amp; Jerry &lt;3 https://t.co/short", "mediaUrls": ["https://ton.x.com/p.jpg?fmt=large"]}},
      {"messageCreate": {"senderId": "100", "createdAt": "2023-05-01T10:01:00.000Z", "id": "m2",
                         "text": "no media https://t.co/keep", "mediaUrls": []}},
      {"messageCreate": {"senderId": "100", "createdAt": "2023-05-01T10:02:00.000Z", "id": "m1", "text": "repeat id"}},
      {"messageCreate": {"createdAt": "2023-05-01T10:03:00.000Z", "id": "m4", "text": "no sender"}},
      {"messageCreate": {"senderId": "100", "createdAt": "soon", "id": "m5", "text": "bad time"}},
      {"messageCreate": {"senderId": "300", "createdAt": "2023-05-01T10:04:00.000Z", "mediaUrls": ["https://ton.x.com/file.mp4"],
                         "text": "clip https://t.co/vid"}},
      {"messageCreate": {"senderId": "300", "createdAt": "2023-05-01T10:04:00.000Z", "text": "same second, no id"}}
    ]}},
    {"dmConversation": {"messages": []}},
    {"notAConversation": 1}
  ])");
  // In g-77, a participantsJoin event adds its userIds and a joinConversation event adds its
  // snapshot. In the event carrying both keys, the userIds string adds nothing and its snapshot is
  // not used either. The first non-blank name, trimmed, becomes the title, and later names do not
  // replace it.
  const std::string group = dm_file("direct_messages_group", R"([
    {"dmConversation": {"conversationId": "g-77", "messages": [
      {"participantsJoin": {"userIds": ["400", "100"]}},
      {"joinConversation": {"participantsSnapshot": ["500"]}},
      {"participantsJoin": {"userIds": "600"}, "joinConversation": {"participantsSnapshot": ["700"]}},
      {"conversationNameUpdate": {"name": "  "}},
      {"conversationNameUpdate": {"name": " Trip "}},
      {"conversationNameUpdate": {"name": "Later"}},
      {"messageCreate": {"senderId": "800", "createdAt": "2023-06-01 09:00:00 UTC", "id": "g1", "text": "hi all"}}
    ]}},
    {"dmConversation": {"conversationId": "100-200", "messages": [
      {"messageCreate": {"senderId": "900", "createdAt": "2023-06-01 09:00:00 UTC", "id": "late", "text": "group file, direct thread"}}
    ]}}
  ])");
  // The part0002 file is not UTF-8, yet it does not make the read fail. The own id and name come
  // from data/account.js, not from other/account.js.
  const auto members = ChatMembers::in_memory({{"data/direct-messages.js", one_to_one},
                                               {"data/direct-messages-group.js", group},
                                               {"data/account.js", std::string(kAccount)},
                                               {"data/direct-messages-part0002.js", "window.x = [ \"\xFF\" ];"},
                                               {"other/account.js", R"([{"account":{"accountId":"999"}}])"}});
  auto read = parse_x_direct_messages(members);
  ASSERT_TRUE(read) << test::error_text(read);
  EXPECT_EQ(read->self_id, "100");
  EXPECT_EQ(read->names, (NameTable{{"100", "Ann  A"}}));
  ASSERT_EQ(read->threads.size(), 2u);

  // The group file sorts first ("-" before "."), so it decides the kind of the threads it names;
  // "100-200" was met first in the group file, so it has no participants from its id.
  const ChatThread& direct = read->threads[0];
  EXPECT_EQ(direct.id, "100-200");
  EXPECT_EQ(direct.kind, ThreadKind::group);
  // 900 comes from the group file, and 200, 100 and 300 follow as senders in the order they are
  // met.
  EXPECT_EQ(direct.participants, (Names{"900", "200", "100", "300"}));
  // A repeated id drops the event, also an id made from the time.
  EXPECT_EQ(test::message_ids(direct), (Names{"late", "m1", "m2", "1682935440"}));
  EXPECT_EQ(direct.messages[1].text, "Tom & Jerry <3");
  EXPECT_EQ(direct.messages[1].kind, MessageKind::image);
  EXPECT_EQ(direct.messages[2].text, "no media https://t.co/keep");
  EXPECT_EQ(direct.messages[2].kind, MessageKind::text);
  EXPECT_EQ(direct.messages[3].text, "clip");
  EXPECT_EQ(direct.messages[3].kind, MessageKind::attachment);
  // For 2023-05-01T10:04:00Z, 1682899200 (the start of May 2023) plus 36240 seconds gives
  // 1682935440, which is also the id given to message "clip".
  EXPECT_EQ(direct.messages[3].sent_at, 1682935440);

  const ChatThread& g = read->threads[1];
  EXPECT_EQ(g.id, "g-77");
  EXPECT_EQ(g.kind, ThreadKind::group);
  EXPECT_EQ(g.title, "Trip");
  EXPECT_EQ(g.participants, (Names{"400", "100", "500", "800"}));
}

TEST(XReader, OneToOneThreadStartsWithTheIdsOfItsId) {
  // Splitting "12--34-" on "-" and dropping the empty pieces gives participants 12 and 34 ahead of
  // sender 56. With no account file there is no own id and there are no names.
  const std::string one_to_one = dm_file("direct_messages", R"([
    {"dmConversation": {"conversationId": "12--34-", "messages": [
      {"messageCreate": {"senderId": "56", "createdAt": "2023-05-01T10:00:00Z", "text": "a"}}
    ]}}])");
  auto read = parse_x_direct_messages(ChatMembers::in_memory({{"direct-messages.js", one_to_one}}));
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->self_id);
  EXPECT_TRUE(read->names.empty());
  ASSERT_EQ(read->threads.size(), 1u);
  EXPECT_EQ(read->threads[0].kind, ThreadKind::direct);
  EXPECT_EQ(read->threads[0].participants, (Names{"12", "34", "56"}));
  // 10:00:00Z on that day is 1682899200 + 36000 = 1682935200, which becomes the id of the message
  // that has none.
  EXPECT_EQ(test::message_ids(read->threads[0]), (Names{"1682935200"}));
}

TEST(XReader, ShortenerHostIsASetting) {
  // By default t.co is the shortener host. Naming sho.rt instead removes only a trailing sho.rt
  // link, and this text ends in a t.co link, so nothing is removed.
  const std::string file = dm_file("direct_messages", R"([
    {"dmConversation": {"conversationId": "1-2", "messages": [
      {"messageCreate": {"senderId": "1", "createdAt": "2023-05-01T10:00:00Z", "text": "pic https://sho.rt/a https://t.co/b",
                         "mediaUrls": ["https://img.example/a.gif"]}}
    ]}}])");
  const auto members = ChatMembers::in_memory({{"direct-messages.js", file}});
  auto by_default = parse_x_direct_messages(members);
  ASSERT_TRUE(by_default);
  EXPECT_EQ(by_default->threads[0].messages[0].text, "pic https://sho.rt/a");
  auto other = parse_x_direct_messages(members, XReaderSettings{"sho.rt"});
  ASSERT_TRUE(other);
  EXPECT_EQ(other->threads[0].messages[0].text, "pic https://sho.rt/a https://t.co/b");
}

}  // namespace
}  // namespace orvale::ingest
