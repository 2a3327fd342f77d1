/*
 * Tests the Slack export reader: how an export is detected, how user names are chosen, how message
 * markup is turned into text, and how folders under the export root become threads. Day files are
 * grouped by folder and read in path order. Messages are filtered by type, subtype, bot and
 * timestamp, and names learned from messages are used to clean text at the end. Broken list or day
 * files are skipped without failing the read.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "download_fixtures.hpp"
#include "orvale-ingest/sources/chat_download/slack.hpp"

namespace orvale::ingest {
namespace {

using Members = std::vector<std::pair<std::string, std::string>>;
using Texts = std::vector<std::string>;

// Wraps comma-joined message objects into the JSON array that a day file holds.
std::string day(std::string_view messages) { return "[" + std::string(messages) + "]"; }

// Builds one message object. The arguments are pasted in unescaped, so they must already be valid
// inside a JSON string, and extra is raw JSON pairs appended after "text".
std::string msg(std::string_view user, std::string_view ts, std::string_view text, std::string_view extra = "") {
  std::string m = R"({"type":"message","user":")" + std::string(user) + R"(","ts":")" + std::string(ts) +
                  R"(","text":")" + std::string(text) + "\"";
  if (!extra.empty()) m += "," + std::string(extra);
  return m + "}";
}

// Fails the expectation on an error and returns an empty download, so the checks that follow fail
// rather than crash.
ChatDownload read(Members members) {
  auto download = read_slack_export(ChatMembers::in_memory(std::move(members)));
  EXPECT_TRUE(download.has_value());
  return download ? std::move(*download) : ChatDownload{};
}

// Searches the threads by id in order and returns nullptr when no thread has that id.
const ChatThread* thread(const ChatDownload& d, std::string_view id) {
  for (const ChatThread& t : d.threads) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

Texts ids_of(const ChatThread& t) {
  Texts ids;
  for (const ChatMessage& m : t.messages) ids.push_back(m.id);
  return ids;
}

TEST(SlackDetection, NeedsADayFileInAFolder) {
  struct Case { Texts names; bool expected; };
  // A day file must be named year-month-day with full two-digit fields and a lower-case ".json" at
  // the very end, and it must sit inside at least one folder.
  const Case cases[] = {
      {{"users.json", "general/2021-03-04.json"}, true},
      {{"export/a/b/2021-03-04.json"}, true},
      {{"2021-03-04.json"}, false},                       // not in a folder
      {{"general/2021-3-4.json", "general/x.json"}, false},
      {{"general/2021-03-04.JSON"}, false},
      {{"general/2021-03-04.json.bak"}, false},
      {{"general/\u0662\u0660\u0662\u0661-03-04.json"}, true},  // Unicode digits are digits
      {{}, false},
  };
  for (const auto& c : cases) {
    Members members;
    for (const auto& n : c.names) members.emplace_back(n, "[]");
    EXPECT_EQ(looks_like_slack_export(ChatMembers::in_memory(members)), c.expected) << c.names.size();
  }
}

TEST(SlackUserName, FirstNonBlankInOrder) {
  struct Case { std::string_view user; std::optional<std::string> expected; };
  const Case cases[] = {
      {R"({"profile":{"real_name":"Ann Lee","display_name":"ann"},"real_name":"A","name":"al"})", "Ann Lee"},
      {R"({"profile":{"real_name":" ","display_name":"ann"},"real_name":"A L","name":"al"})", "A L"},
      {R"({"profile":{"display_name":"ann"},"name":"al"})", "ann"},
      {R"({"display_name":"ann","name":"al"})", "al"},  // display_name counts only inside profile
      {R"({"profile":"Ann","name":"al"})", "al"},
      {R"({"profile":{"real_name":7},"name":" Cafe\u0301 "})", "Caf\u00e9"},
      {R"({"name":"\t"})", std::nullopt},
      {R"({})", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto user = json::parse_json_value_text(c.user);
    ASSERT_TRUE(user) << c.user;
    EXPECT_EQ(slack_user_name(*user), c.expected) << c.user;
  }
}

TEST(SlackText, MarkupThenEntitiesThenNormalising) {
  const NameTable names = {{"U1", "@ann"}, {"U2", "Bob"}};
  struct Case { std::string_view text; std::string_view expected; };
  // Unknown users become "@someone", repeated leading @ or # in a label collapse to one, special
  // mentions use their label or fall back to @word, and a link with an empty label drops out
  // entirely.
  const Case cases[] = {
      {"hi <@U1>", "hi @ann"},
      {"<@U2> and <@U9>", "@Bob and @someone"},
      {"<@U2|@@robert>", "@robert"},
      {"<@U2|>", "@"},
      {"<!here> <!channel^x|everyone> <!date^1^{date}>", "@here everyone @date"},
      {"<!subteam^S1|@devs>", "@devs"},
      {"<#C1|##general> <#C2>", "#general #channel"},
      {"<https://a.example/x|the page> <https://a.example/y|>", "the page"},
      {"<https://a.example/z>", "https://a.example/z"},
      {"<mailto:ann@a.example> <mailto:ann@a.example|Ann>", "ann@a.example Ann"},
      {"<|label> a<>b", "label ab"},
      {"a <b <@U2> c>", "a <b @Bob c>"},                  // the innermost brackets are markup
      {"&lt;b&gt; &amp;lt;@U2&amp;gt;", "<b> &lt;@U2&gt;"},  // references are decoded after the markup
      {"  x\r\ny  ", "x\ny"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(clean_slack_text(c.text, names), c.expected) << c.text;
}

TEST(SlackExport, RootFoldersAndThreads) {
  // The root is "export/", from the shortest list path, so the users.json in "export/sub" is
  // ignored, and the day files at the root itself or outside it add no thread.
  const Members members = {
      {"export/sub/users.json", R"([{"id":"U1","name":"wrong"}])"},
      {"export/users.json", R"([{"id":"U1","real_name":"Ann"},{"id":"U2","name":"bob"},{"id":"B1","is_bot":true,"name":"bot"}])"},
      {"export/channels.json",
       R"([{"id":"C1","name":"general","members":["U1","B1",5,"U2"]},{"id":"C2","name":"design"},{"id":"C5","name":" "}])"},
      {"export/groups.json", R"([{"id":"G1","name":"design","members":["U2"]}])"},
      {"export/mpims.json", R"([{"id":"G2","name":"mpdm-ann--bob-1","members":["U1","U2"]}])"},
      {"export/dms.json", R"([{"id":"D1","name":"ignored","members":["U1","U2"]}])"},
      {"export/2021-01-01.json", day(msg("U1", "1.0", "in the root"))},
      {"export/general/2021-01-02.json", day(msg("U2", "20.0", "second day"))},
      {"export/general/2021-01-01.json", day(msg("U1", "10.0", "first day"))},
      {"export/design/2021-01-01.json", day(msg("U1", "30.0", "private"))},
      {"export/mpdm-ann--bob-1/2021-01-01.json", day(msg("U1", "40.0", "group"))},
      {"export/D1/2021-01-01.json", day(msg("U2", "50.0", "direct"))},
      {"export/DABCDEFGH1/2021-01-01.json", day(msg("U2", "60.0", "unlisted direct"))},
      {"export/D-random/2021-01-01.json", day(msg("U2", "70.0", "dash"))},
      {"export/Design/2021-01-01.json", day(msg("U2", "80.0", "capital"))},
      {"export/a/b/2021-01-01.json", day(msg("U2", "90.0", "deep"))},
      {"export/C5/2021-01-01.json", day(msg("U2", "95.0", "blank name"))},
      {"other/general/2021-01-01.json", day(msg("U2", "99.0", "outside the root"))},
  };
  const ChatDownload d = read(members);
  EXPECT_FALSE(d.self_id);
  Texts ids;
  for (const auto& t : d.threads) ids.push_back(t.id);
  // Thread ids are sorted by byte, so capital "Design" and "D-random" come before "G1" and before
  // lower-case "a/b".
  EXPECT_EQ(ids, (Texts{"C1", "C5", "D-random", "D1", "DABCDEFGH1", "Design", "G1", "G2", "a/b"}));

  const ChatThread* general = thread(d, "C1");
  ASSERT_TRUE(general);
  // B1 is marked is_bot, and the non-string 5 in the members list is ignored.
  EXPECT_EQ(general->participants, (Texts{"U1", "U2"}));  // the bot is left out
  EXPECT_EQ(general->title, "general");
  EXPECT_EQ(general->kind, ThreadKind::channel);
  // The members list the 01-02 file first, yet 10.0 comes first because day files are read in path
  // order.
  EXPECT_EQ(ids_of(*general), (Texts{"10.0", "20.0"}));  // day files in path order

  struct Expected { std::string_view id; std::optional<std::string> title; ThreadKind kind; Texts participants; };
  const Expected expected[] = {
      {"G1", "design", ThreadKind::private_, {"U2"}},  // the private channel owns the folder
      {"G2", std::nullopt, ThreadKind::group, {"U1", "U2"}},
      {"D1", std::nullopt, ThreadKind::direct, {"U1", "U2"}},
      {"DABCDEFGH1", std::nullopt, ThreadKind::direct, {}},
      {"D-random", "D-random", ThreadKind::channel, {}},
      {"Design", "Design", ThreadKind::channel, {}},
      {"a/b", "a/b", ThreadKind::channel, {}},
      {"C5", std::nullopt, ThreadKind::channel, {}},  // a blank name: the id is the folder
  };
  for (const auto& e : expected) {
    const ChatThread* t = thread(d, e.id);
    ASSERT_TRUE(t) << e.id;
    EXPECT_EQ(t->title, e.title) << e.id;
    EXPECT_EQ(t->kind, e.kind) << e.id;
    EXPECT_EQ(t->participants, e.participants) << e.id;
    EXPECT_EQ(t->messages.size(), 1u) << e.id;
  }
  // The bot's name is still recorded even though it is left out of participants.
  EXPECT_EQ(d.names, (NameTable{{"B1", "bot"}, {"U1", "Ann"}, {"U2", "bob"}}));
}

TEST(SlackExport, WhichMessagesAreRead) {
  const Members members = {
      {"users.json", R"([{"id":"U1","name":"ann"},{"id":"B1","is_bot":true},{"id":"USLACKBOT","name":"Slackbot"},
                        {"id":"U3","is_bot":"true"}])"},
      {"general/2021-01-01.json",
       day(msg("U1", "1.0", "plain") + "," +
           msg("U1", "2.0", "joined", R"("subtype":"channel_join")") + "," +
           msg("U1", "3.0", "shared", R"("subtype":"file_share")") + "," +
           msg("U1", "4.0", "me", R"("subtype":"me_message")") + "," +
           msg("U1", "5.0", "broadcast", R"("subtype":"thread_broadcast")") + "," +
           msg("U1", "6.0", "blank subtype", R"("subtype":" ")") + "," +
           msg("U1", "7.0", "typed", R"("type":"note")") + "," +
           msg("B1", "8.0", "bot user") + "," +
           msg("USLACKBOT", "9.0", "slackbot") + "," +
           msg("U2", "10.0", "bot id alone", R"("bot_id":"B9")") + "," +
           msg("U2", "11.0", "bot id with profile", R"("bot_id":"B9","user_profile":{"real_name":"Cy"})") + "," +
           msg("U3", "12.0", "is_bot as a string is no bot") + "," +
           msg(" ", "13.0", "blank user") + "," +
           R"({"type":"message","user":"U1","ts":"14.0","text":5,"edited":null},)" +
           R"("not an object",)" +
           msg("U1", "1.0", "repeated ts"))},
  };
  const ChatDownload d = read(members);
  ASSERT_EQ(d.threads.size(), 1u);
  const ChatThread& t = d.threads[0];
  // Dropped here are channel_join, a type other than "message", the bot user, USLACKBOT, a bot_id
  // without a user_profile, a blank user, the non-object entry and the repeated "1.0". The repeat
  // keeps the first message and is not given a suffix.
  EXPECT_EQ(ids_of(t), (Texts{"1.0", "3.0", "4.0", "5.0", "6.0", "11.0", "12.0", "14.0"}));
  EXPECT_EQ(t.messages[0].text, "plain");
  EXPECT_FALSE(t.messages[0].edited);
  // A non-string text reads as empty, and an "edited" key counts even when its value is null.
  EXPECT_EQ(t.messages.back().text, "");
  EXPECT_TRUE(t.messages.back().edited);
  // U2's name comes from the user_profile on the kept bot_id message.
  EXPECT_EQ(d.names.at("U2"), "Cy");
}

TEST(SlackExport, TimesKindsAndNamesLearnedLater) {
  const Members members = {
      {"users.json", R"([{"id":"U1","real_name":"Ann"}])"},
      {"general/2021-01-01.json",
       day(msg("U1", "1614816000.000200", "ten digits") + "," + msg("U1", "-5.1", "negative") + "," +
           msg("U1", ".5", "no seconds") + "," + msg("U1", "+", "lone sign") + "," + msg("U1", "12a.5", "letter") + "," +
           msg("U1", "99999999999999999999.1", "overflow") + "," + msg("U1", "+42", "no fraction") + "," +
           msg("U1", "20.0", "pdf then png",
               R"("files":[{"mimetype":"application/pdf","name":"a.pdf"},{"mimetype":"image/png"}])") + "," +
           msg("U1", "21.0", "pdf", R"("files":[{"mimetype":"application/pdf","name":"a.pdf"}])") + "," +
           msg("U1", "22.0", "no files", R"("files":[])") + "," +
           msg("U1", "23.0", "by name", R"("files":[{"mimetype":"IMAGE/PNG","name":"shot.JPG"}])") + "," +
           msg("U1", "24.0", "hi <@U2> and <@U7>") + "," +
           msg("U1", "25.0", "&lt;b&gt;bold&lt;/b&gt;"))},
      // A later day file names U2 by its profile; U1's name from users.json is never replaced.
      {"general/2021-01-02.json", day(msg("U2", "30.0", "late", R"("user_profile":{"real_name":"Bo"})") + "," +
                                      msg("U1", "31.0", "x", R"("user_profile":{"real_name":"Other"})"))},
  };
  const ChatDownload d = read(members);
  ASSERT_EQ(d.threads.size(), 1u);
  const auto& m = d.threads[0].messages;
  ASSERT_EQ(m.size(), 11u);
  // Seconds are the digits before the dot: "-5.1" gives -5, and "+42" keeps its sign in the id but
  // gives 42. ".5", a lone sign, a letter and an overflowing value are dropped, which leaves 11
  // messages.
  EXPECT_EQ(m[0].sent_at, 1614816000);
  EXPECT_EQ(m[1].sent_at, -5);
  EXPECT_EQ(m[2].id, "+42");
  EXPECT_EQ(m[2].sent_at, 42);
  // Any image among the files makes the message an image; a pdf alone makes it an attachment; an
  // empty list is text; an upper-case mimetype and file name still count as an image.
  const MessageKind kinds[] = {MessageKind::image, MessageKind::attachment, MessageKind::text, MessageKind::image};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(m[3 + i].kind, kinds[i]) << m[3 + i].id;
  // U2 is named only in the later day file, yet the mention resolves to "Bo", so text is cleaned
  // after every file has been read.
  EXPECT_EQ(m[7].text, "hi @Bo and @someone");
  EXPECT_EQ(m[8].text, "<b>bold</b>");
  // Names from users.json win over a later user_profile, so U1 stays "Ann".
  EXPECT_EQ(d.names, (NameTable{{"U1", "Ann"}, {"U2", "Bo"}}));
}

TEST(SlackExport, BrokenFilesAreLeftOut) {
  const Members members = {
      {"users.json", "{not json"},
      {"channels.json", R"({"id":"C1"})"},
      {"general/2021-01-01.json", "[1,"},
      {"general/2021-01-02.json", R"({"messages":[]})"},
      {"general/2021-01-03.json", day(msg("U1", "1", "kept"))},
  };
  // Unparsable users.json and a channels.json that is not an array are skipped, so the thread id
  // stays the folder name and no names are known; day files that are not arrays of messages are
  // skipped too.
  const ChatDownload d = read(members);
  ASSERT_EQ(d.threads.size(), 1u);
  EXPECT_EQ(d.threads[0].id, "general");
  // A timestamp with no fraction, "1", is accepted.
  EXPECT_EQ(ids_of(d.threads[0]), (Texts{"1"}));
  EXPECT_TRUE(d.names.empty());
}

TEST(SlackExport, DetectedAndFinished) {
  auto imported = detect_chat_download(ChatMembers::in_memory(
      {{"users.json", R"([{"id":"U1","name":"ann"}])"}, {"general/2021-01-01.json", day(msg("U1", "5.0", "hi"))}}));
  ASSERT_TRUE(imported);
  EXPECT_EQ(imported->app, ChatApp::slack);
  EXPECT_FALSE(imported->self_id);
  ASSERT_EQ(imported->people.size(), 1u);
  EXPECT_EQ(imported->people[0].name, "ann");

  // List files but no day file: nothing to import.
  const Members empty = {{"users.json", "[]"}, {"general/2021-01-01.json", "[]"}};
  // A day file with an empty array yields no messages, so detection reports this error rather than
  // an empty download.
  EXPECT_EQ(test::error_text(detect_chat_download(ChatMembers::in_memory(empty))), "the conversation has no messages");
}

}  // namespace
}  // namespace orvale::ingest
