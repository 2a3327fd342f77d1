/*
 * Tests read_snapchat_export on exports held in memory, built from chat_history.json and
 * friends.json members. The first test feeds a direct and a group conversation and checks which
 * entries become messages, their kinds, ids and times, thread titles, participants, the self id
 * and display names. The second test covers histories that are not an export and an export without
 * any IsSender entry.
 */
#include <gtest/gtest.h>

#include "download_fixtures.hpp"

namespace orvale::ingest {
namespace {

using Names = std::vector<std::string>;

TEST(SnapchatReader, ConversationsKindsIdsAndNames) {
  // Each key of the history object is a conversation, and a value that is not a list is skipped.
  // The expected ids show that the CALL entry, the unparsable time and the blank From are all
  // dropped. A missing Media Type counts as text, and Media Type matches without regard to case.
  const std::string history = R"J({
    "zed": [
      {"From":"zed","Media Type":"TEXT","Created":"2023-01-02 10:00:00 UTC","Created(microseconds)":1672653600000000,"Content":"hi","IsSender":false},
      {"From":"me","Media Type":"TEXT","Created":"2023-01-02 10:00:00 UTC","Created(microseconds)":1672653600000000,"Content":"same","IsSender":true},
      {"From":"me","Created":"2023-01-02T10:00:01Z","Content":"no media type"},
      {"From":"zed","Media Type":"text","Created":"2023-01-02 10:00:02 UTC","Content":"lower case"},
      {"From":"zed","Media Type":"SNAP","Created":"2023-01-02 10:00:03 UTC","Content":"ignored"},
      {"From":"zed","Media Type":"SHARESAVEDSTORY","Created":"2023-01-02 10:00:04 UTC"},
      {"From":"zed","Media Type":"CALL","Created":"2023-01-02 10:00:05 UTC"},
      {"From":"zed","Media Type":"TEXT","Created":"yesterday","Content":"bad time"},
      {"From":"  ","Media Type":"TEXT","Created":"2023-01-02 10:00:06 UTC","Content":"no sender"},
      {"From":"zed","Media Type":"TEXT","Created":"2023-01-02 10:00:07 UTC","Created(microseconds)":"12","Content":""}
    ],
    "abc-group": [
      {"From":"amy","Media Type":"MEDIA","Created":"2023-01-03 09:00:00 UTC","Conversation Title":null},
      {"From":"bo","Media Type":"NOTE","Created":"2023-01-03 09:00:01 UTC","Conversation Title":"Climbing"}
    ],
    "not-a-list": {"From":"x"}
  })J";
  // A display name is trimmed. A blank name in Friends leaves room for the one under Deleted
  // Friends, but a non-blank Friends name is not replaced by the deleted entry.
  const std::string friends = R"({
    "Friends":[{"Username":"zed","Display Name":" Zed Z "},{"Username":"amy","Display Name":"  "}],
    "Deleted Friends":[{"Username":"zed","Display Name":"Old Zed"},{"Username":"amy","Display Name":"Amy"}]
  })";
  auto read = read_snapchat_export(ChatMembers::in_memory(
      {{"json/chat_history.json", history}, {"json/friends.json", friends}, {"deeper/x/chat_history.json", "[]"}}));
  // The outer result reports failure to read, and the inner value is empty when the members are
  // not an export.
  ASSERT_TRUE(read && *read);
  const ChatDownload& d = **read;
  EXPECT_EQ(d.self_id, "me");
  ASSERT_EQ(d.threads.size(), 2u);

  const ChatThread& group = d.threads[0];
  EXPECT_EQ(group.id, "abc-group");
  EXPECT_EQ(group.kind, ThreadKind::group);
  EXPECT_EQ(group.title, "Climbing");
  // Two other senders make the thread a group. The title comes from the first Conversation Title
  // that is not null. The self is appended after the sorted senders, even though the self sent
  // nothing here.
  EXPECT_EQ(group.participants, (Names{"amy", "bo", "me"}));
  EXPECT_EQ(group.messages[0].kind, MessageKind::image);
  EXPECT_EQ(group.messages[1].kind, MessageKind::attachment);

  const ChatThread& direct = d.threads[1];
  EXPECT_EQ(direct.kind, ThreadKind::direct);
  EXPECT_FALSE(direct.title);
  EXPECT_EQ(direct.participants, (Names{"zed", "me"}));
  // A numeric "Created(microseconds)" becomes the id, and a repeat gets ".1". Without one, or when
  // it is a string such as "12", the id is the Created time in whole seconds.
  EXPECT_EQ(test::message_ids(direct), (Names{"1672653600000000", "1672653600000000.1", "1672653601", "1672653603", "1672653604", "1672653607"}));
  EXPECT_EQ(direct.messages[2].text, "no media type");
  EXPECT_EQ(direct.messages[3].text, "");  // a snap's content is not its text
  // 1672653600000000 microseconds divided by one million gives 1672653600 seconds.
  EXPECT_EQ(direct.messages[0].sent_at, 1672653600);

  EXPECT_EQ(d.names.at("zed"), "Zed Z");
  EXPECT_EQ(d.names.at("amy"), "Amy");
}

TEST(SnapchatReader, NotAnExportAndNoSelf) {
  // A top-level list, broken JSON and a bare string all read successfully but give no export.
  for (const char* history : {"[]", "{", "\"text\""}) {
    auto read = read_snapchat_export(ChatMembers::in_memory({{"chat_history.json", history}}));
    ASSERT_TRUE(read);
    EXPECT_FALSE(*read) << history;
  }
  auto read = read_snapchat_export(ChatMembers::in_memory(
      {{"chat_history.json", R"({"a":[{"From":"a","Created":"2023-01-01 00:00:00","Media Type":"TEXT","Content":"x"}]})"},
       {"friends.json", "{"}}));
  ASSERT_TRUE(read && *read);
  // With no IsSender entry no self is found, so "me" is not added to the participants. The
  // unparsable friends.json yields no names without failing the read.
  EXPECT_FALSE((*read)->self_id);
  EXPECT_EQ((*read)->threads[0].participants, (Names{"a"}));
  EXPECT_TRUE((*read)->names.empty());
}

}  // namespace
}  // namespace orvale::ingest
