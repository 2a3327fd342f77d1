/*
 * Tests for the Telegram export reader. The helper feeds a single result.json to
 * read_telegram_export. The tests check how text and entity lists become message text, which chats
 * and messages of an account export or a single-chat export are kept, and which member names and
 * JSON shapes find_telegram_export accepts.
 */
#include <gtest/gtest.h>

#include "download_fixtures.hpp"

namespace orvale::ingest {
namespace {

using Names = std::vector<std::string>;

// read_telegram_export yields an error, an empty optional when the download is not a Telegram
// export, or the download itself. Both failures are reported, and an empty ChatDownload is
// returned so the later checks fail rather than dereference nothing.
ChatDownload read(std::string_view result_json) {
  auto read = read_telegram_export(ChatMembers::in_memory({{"DataExport/result.json", std::string(result_json)}}));
  EXPECT_TRUE(read && *read) << (read ? "not a Telegram export" : display_error_text(read.error()));
  return read && *read ? std::move(**read) : ChatDownload{};
}

TEST(TelegramText, Entities) {
  // Strings are copied, entity objects contribute their "text", and other elements contribute
  // nothing. An entity whose text is all whitespace is dropped, while one with real text keeps its
  // spaces. A value that is neither a string nor an array gives empty text.
  const struct {
    std::string_view json;
    std::string_view text;
  } cases[] = {
      {R"("plain")", "plain"},
      {R"(["see ",{"type":"link","text":"https://x.org"}," now"])", "see https://x.org now"},
      {R"(["a",{"type":"bold","text":"   "},"b"])", "ab"},
      {R"(["a",{"type":"bold","text":" b "}])", "a b "},
      {R"(["a",{"type":"bold"},7,null,["x"]])", "a"},
      {R"(42)", ""},
      {R"({"text":"x"})", ""},
  };
  for (const auto& c : cases) {
    const auto value = json::parse_json_value_text(c.json);
    ASSERT_TRUE(value) << c.json;
    EXPECT_EQ(telegram_text(*value), c.text) << c.json;
  }
}

TEST(TelegramReader, AccountExport) {
  // Of the five chats, the public channel and the chat with neither name nor id give no thread,
  // while Quiet is kept despite having no messages. In the personal chat, messages are dropped for
  // a repeated id, a service type, a from_id not beginning with "user", and a time that is padded
  // or overflows. A message without an id takes its date_unixtime as id, so the second one in the
  // same second is dropped.
  const auto d = read(R"({"personal_information":{"user_id":-42,"first_name":"Me"},
    "chats":{"list":[
      {"name":"Ann Example","type":"personal_chat","id":7,"messages":[
        {"id":1,"type":"message","date_unixtime":"100","from":"Annie","from_id":"user7","text":"hi","edited":"x"},
        {"id":1,"type":"message","date_unixtime":"101","from":"Ann","from_id":"user7","text":"same id"},
        {"id":2,"type":"service","date_unixtime":"102","from_id":"user7","action":"phone_call"},
        {"id":3,"type":"message","date_unixtime":"103","from":"Chan","from_id":"channel9","text":"post"},
        {"id":4,"type":"message","date_unixtime":" 104","from_id":"user7","text":"bad time"},
        {"id":5,"type":"message","date_unixtime":"99999999999999999999","from_id":"user7","text":"overflow"},
        {"id":6,"type":"message","date_unixtime":"106","from_id":"usr6","text":"not a user"},
        {"id":7,"type":"message","date_unixtime":"107","from":"Me","from_id":"user-42","photo":"p.jpg","text":""},
        {"id":8,"type":"message","date_unixtime":"108","from_id":"user-42","media_type":"sticker","file":"s.webp"},
        {"id":9,"type":"message","date_unixtime":"109","from_id":"user-42","media_type":"voice_message"},
        {"id":10,"type":"message","date_unixtime":"110","from_id":"user-42","file":"doc.pdf","text":["a",{"type":"bold","text":"b"}]},
        {"type":"message","date_unixtime":"111","from_id":"user-42","text":"no id"},
        {"type":"message","date_unixtime":"111","from_id":"user-42","text":"no id, same second"}
      ]},
      {"name":"Family","type":"private_supergroup","id":"g1","messages":[
        {"id":1,"type":"message","date_unixtime":"200","from":"Ann","from_id":"user7","text":"hello"},
        {"id":2,"type":"message","date_unixtime":"201","from":"Bob","from_id":"user8","text":"yo"}
      ]},
      {"name":"News","type":"public_channel","id":99,"messages":[
        {"id":1,"type":"message","date_unixtime":"300","from_id":"user7","text":"news"}
      ]},
      {"type":"personal_chat","messages":[]},
      {"name":"Quiet","type":"private_group","id":5}
    ]}})");
  // The own id is "user" followed by personal_information's user_id, here -42.
  EXPECT_EQ(d.self_id, "user-42");
  ASSERT_EQ(d.threads.size(), 3u);
  const ChatThread& personal = d.threads[0];
  EXPECT_EQ(personal.id, "7");
  EXPECT_EQ(personal.kind, ThreadKind::direct);
  EXPECT_FALSE(personal.title);
  // Participants appear in the order they first send: user7, then the own id.
  EXPECT_EQ(personal.participants, (Names{"user7", "user-42"}));
  EXPECT_EQ(test::message_ids(personal), (Names{"1", "7", "8", "9", "10", "111"}));
  // An "edited" field of any value marks the message edited.
  EXPECT_TRUE(personal.messages[0].edited);
  EXPECT_FALSE(personal.messages[1].edited);
  // A photo or a sticker gives an image, while a voice message or a file gives an attachment.
  // Message 10 joins its entity text into "ab".
  EXPECT_EQ(personal.messages[1].kind, MessageKind::image);
  EXPECT_EQ(personal.messages[2].kind, MessageKind::image);
  EXPECT_EQ(personal.messages[3].kind, MessageKind::attachment);
  EXPECT_EQ(personal.messages[4].kind, MessageKind::attachment);
  EXPECT_EQ(personal.messages[4].text, "ab");
  EXPECT_EQ(personal.messages[5].text, "no id");
  // The personal chat's name wins over the "from" of the messages.
  EXPECT_EQ(d.names.at("user7"), "Ann Example");
  EXPECT_EQ(d.names.at("user-42"), "Me");
  EXPECT_EQ(d.names.at("user8"), "Bob");

  const ChatThread& group = d.threads[1];
  EXPECT_EQ(group.id, "g1");
  EXPECT_EQ(group.kind, ThreadKind::group);
  EXPECT_EQ(group.title, "Family");
  EXPECT_EQ(group.participants, (Names{"user7", "user8"}));
  EXPECT_EQ(d.threads[2].id, "5");  // kept without messages; finishing drops it
  EXPECT_TRUE(d.threads[2].messages.empty());
}

TEST(TelegramReader, SingleChatExportAndStringUserId) {
  // A string user_id gives no own id, and a chat at the top level is read as a single thread.
  const auto d = read(R"({"name":"Ann","type":"personal_chat","id":7,"personal_information":{"user_id":"42"},
    "messages":[{"id":1,"type":"message","date_unixtime":"100","from":"Ann","from_id":"user7","text":"hi"}]})");
  EXPECT_EQ(d.self_id, std::nullopt);
  ASSERT_EQ(d.threads.size(), 1u);
  EXPECT_EQ(d.threads[0].messages.size(), 1u);
}

TEST(TelegramFinder, WhichMemberAndWhichShapes) {
  const std::string chat = R"({"type":"personal_chat","messages":[]})";
  // Only the shallowest result.json is read, found without regard to case. A valid deeper copy
  // does not help, and unreadable JSON means no export rather than an error. With no result.json,
  // a lone member of any name is tried. An object whose "chats" holds a "list" array is accepted,
  // and so is one with "messages" and a "type". "chats" as an array, "messages" alone, and a
  // top-level array are not.
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> members;
    bool found;
  } cases[] = {
      {"the shallowest result.json", {{"a/b/result.json", "{"}, {"x/RESULT.json", chat}}, true},
      {"deeper one is not consulted", {{"a/b/result.json", chat}, {"x/result.json", "{"}}, false},
      {"the only member, any name", {{"telegram.json", chat}}, true},
      {"two members without result.json", {{"a.json", chat}, {"b.json", chat}}, false},
      {"account shape", {{"result.json", R"({"chats":{"list":[]}})"}}, true},
      {"chats without list", {{"result.json", R"({"chats":[]})"}}, false},
      {"messages without type", {{"result.json", R"({"messages":[]})"}}, false},
      {"an array", {{"result.json", "[]"}}, false},
  };
  for (const auto& c : cases) {
    const auto found = find_telegram_export(ChatMembers::in_memory(c.members));
    ASSERT_TRUE(found) << c.what;
    EXPECT_EQ(found->has_value(), c.found) << c.what;
  }
}

}  // namespace
}  // namespace orvale::ingest
