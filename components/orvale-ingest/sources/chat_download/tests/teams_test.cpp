/*
 * Tests for the Teams export reader. Small builders compose the JSON of an export, a conversation
 * and a message, and read_teams_export parses the result. Each test then checks the threads,
 * messages, names and own id that the reader yields. Further tests check content cleaning against
 * fixed cases and check the quote and mention scanners against the regular expressions they stand
 * for. The last test checks how detect_chat_download chooses between Teams and other chat apps for
 * a set of download members.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "download_fixtures.hpp"
#include "orvale-ingest/sources/chat_download/teams.hpp"
#include "orvale-ingest/text/pattern.hpp"

namespace orvale::ingest {
namespace {

using Texts = std::vector<std::string>;

// Every message starts with the same sender, type and UTC arrival time, and `fields` are appended
// after them. A test that repeats one of these keys therefore relies on the later value winning,
// as message 2's sender in WhichMessagesAreRead shows.
std::string message(std::string_view fields) {
  return R"({"from":"8:live:ann","messagetype":"Text","originalarrivaltime":"2023-04-05T06:07:08.123Z")" +
         (fields.empty() ? std::string() : "," + std::string(fields)) + "}";
}

// `user` carries its own trailing comma, so passing an empty string drops the userId key and still
// leaves valid JSON. An empty `conversations` gives an empty list.
std::string export_of(std::string_view conversations, std::string_view user = R"("userId":"8:live:me",)") {
  return "{" + std::string(user) + R"("conversations":[)" + std::string(conversations) + "]}";
}

std::string conversation(std::string_view head, const std::vector<std::string>& messages) {
  std::string list;
  for (const auto& m : messages) list += (list.empty() ? "" : ",") + m;
  return "{" + std::string(head) + R"(,"MessageList":[)" + list + "]}";
}

// Flags a failed read but returns an empty ChatDownload, so the checks that follow fail on their
// own rather than dereference nothing.
ChatDownload read(const std::string& bytes) {
  auto d = read_teams_export(bytes);
  EXPECT_TRUE(d.has_value());
  return d ? std::move(*d) : ChatDownload{};
}

TEST(TeamsExport, NotAnExport) {
  // Each of these is refused: empty input, something that is not JSON, an array, an object with no
  // "conversations", and "conversations" that is not an array, even when it follows a UTF-8 byte
  // order mark.
  const char* const cases[] = {"", "not json", "[]", R"({"userId":"me"})", R"({"conversations":{}})",
                               "\xEF\xBB\xBF{\"conversations\":5}"};
  for (const char* bytes : cases) EXPECT_FALSE(read_teams_export(bytes)) << bytes;
  // A byte order mark before an object holding an array of conversations is enough, even with no
  // userId and no conversation at all.
  EXPECT_TRUE(read_teams_export("\xEF\xBB\xBF{\"conversations\":[]}"));
}

TEST(TeamsExport, SelfIdAndConversations) {
  // Nine entries become six threads. The ids beginning "28:" and "48:" and the blank id are
  // dropped. Eve's entry has no MessageList and is still kept, with no messages.
  const std::string bytes = export_of(
      conversation(R"("id":"8:live:bob","displayName":"Bob")", {message("")}) + "," +
      conversation(R"("id":"19:abc@thread.skype","displayName":"Team chat","threadProperties":{"topic":" ","members":"[\"8:live:ann\",\"28:bot\",\"orgid/8:orgid:cy\",\"48:notes\"]"})",
                   {message("")}) + "," +
      conversation(R"("id":"19:def@thread.v2","displayName":"  ","threadProperties":{"topic":"Plans","members":["8:ann",7,"x/"]})", {}) + "," +
      conversation(R"("id":"19:ghi@thread.v2","threadProperties":{"members":"not a list"})", {}) + "," +
      conversation(R"("id":"some/path/8:dee","threadProperties":[])", {}) + "," +
      conversation(R"("id":"28:concierge")", {message("")}) + "," +
      conversation(R"("id":"48:calllogs")", {message("")}) + "," + conversation(R"("id":" ")", {message("")}) + "," +
      R"({"id":"8:live:eve","displayName":"Eve"})");
  const ChatDownload d = read(bytes);
  EXPECT_EQ(d.self_id, "8:live:me");
  ASSERT_EQ(d.threads.size(), 6u);
  struct Expected { std::string_view id; ThreadKind kind; std::optional<std::string> title; Texts participants; std::size_t messages; };
  // Ids and members lose everything up to their last "/", so "orgid/8:orgid:cy" gives "8:orgid:cy"
  // and "x/" gives an empty participant. Members may be a JSON array or a string holding one;
  // numbers and "28:"/"48:" members are skipped. A "19:" id makes a group titled by whichever of
  // topic and displayName is not blank. A direct thread gets no title and lists only itself as
  // participant.
  const Expected expected[] = {
      {"8:live:bob", ThreadKind::direct, std::nullopt, {"8:live:bob"}, 1},
      {"19:abc@thread.skype", ThreadKind::group, "Team chat", {"8:live:ann", "8:orgid:cy"}, 1},
      {"19:def@thread.v2", ThreadKind::group, "Plans", {"8:ann", ""}, 0},
      {"19:ghi@thread.v2", ThreadKind::group, std::nullopt, {}, 0},
      {"8:dee", ThreadKind::direct, std::nullopt, {"8:dee"}, 0},  // threadProperties that is no object
      {"8:live:eve", ThreadKind::direct, std::nullopt, {"8:live:eve"}, 0},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const auto& e = expected[i];
    const ChatThread& t = d.threads[i];
    EXPECT_EQ(t.id, e.id);
    EXPECT_EQ(t.kind, e.kind) << e.id;
    EXPECT_EQ(t.title, e.title) << e.id;
    EXPECT_EQ(t.participants, e.participants) << e.id;
    EXPECT_EQ(t.messages.size(), e.messages) << e.id;
  }
  // Only the display names of direct conversations enter the name table; the group's "Team chat"
  // does not.
  EXPECT_EQ(d.names, (NameTable{{"8:live:bob", "Bob"}, {"8:live:eve", "Eve"}}));

  // A blank userId gives no own id, and a path before the id is cut off as it is for thread ids.
  EXPECT_FALSE(read(export_of("", R"("userId":"  ",)")).self_id);
  EXPECT_EQ(read(export_of("", R"("userId":"a/b/8:me",)")).self_id, "8:me");
}

TEST(TeamsExport, WhichMessagesAreRead) {
  // The test keeps messages 1, 2 and 10 to 13. It drops senders beginning "28:" or "48:", a blank
  // sender, a ThreadActivity type, the type "text" in lower case, and arrival times without an
  // offset.
  const std::vector<std::string> messages = {
      message(R"("id":"1","content":"hello","displayName":"Ann")"),
      message(R"("id":"2","from":"orgid/8:orgid:cy","displayName":"Cy","content":"x")"),
      message(R"("id":"3","from":"28:bot","content":"bot")"),
      message(R"("id":"4","from":"48:notes","content":"notes")"),
      message(R"("id":"5","from":" ","content":"blank sender")"),
      message(R"("id":"6","messagetype":"ThreadActivity/AddMember")"),
      message(R"("id":"7","messagetype":"text","content":"lower case")"),
      message(R"("id":"8","originalarrivaltime":"2023-04-05T06:07:08","content":"no offset")"),
      message(R"("id":"9","originalarrivaltime":"2023-04-05 06:07:08 UTC","content":"no offset")"),
      message(R"("id":"10","originalarrivaltime":"2023-04-05T08:07:08+02:00","messagetype":"RichText/UriObject","content":"<img>")"),
      message(R"("id":"11","messagetype":"RichText/Media_GenericFile","properties":{"edittime":"1"})"),
      message(R"("id":"12","properties":{"deletetime":"1","edittime":"1"},"content":"gone")"),
      message(R"("id":"13","properties":"edittime","displayName":"Someone else","content":"   ")"),
  };
  const ChatDownload d = read(export_of(conversation(R"("id":"8:live:ann")", messages)));
  ASSERT_EQ(d.threads.size(), 1u);
  const auto& m = d.threads[0].messages;
  Texts ids;
  for (const auto& x : m) ids.push_back(x.id);
  ASSERT_EQ(ids, (Texts{"1", "2", "10", "11", "12", "13"}));
  EXPECT_EQ(m[0].sender, "8:live:ann");
  EXPECT_EQ(m[0].text, "hello");
  // For 2023-04-05T06:07:08Z, 1672531200 (the start of 2023) plus 94 days (8121600) plus 22028
  // seconds gives 1680674828. Message 10's 08:07:08+02:00 names the same instant.
  EXPECT_EQ(m[0].sent_at, 1680674828);
  EXPECT_EQ(m[1].sender, "8:orgid:cy");
  EXPECT_EQ(m[2].kind, MessageKind::image);
  // Message 10's "<img>" content gives no text.
  EXPECT_EQ(m[2].text, "");  // no text taken from the other types
  EXPECT_EQ(m[2].sent_at, 1680674828);
  EXPECT_EQ(m[3].kind, MessageKind::attachment);
  EXPECT_TRUE(m[3].edited);
  // A deletetime marks the message unsent and leaves it not edited, even though it also carries an
  // edittime.
  EXPECT_TRUE(m[4].unsent);
  EXPECT_FALSE(m[4].edited);
  // Properties given as a string rather than an object set no flag, and content of only spaces
  // gives empty text.
  EXPECT_FALSE(m[5].edited);
  EXPECT_EQ(m[5].text, "");
  // Message 13's "Someone else" does not replace the name Ann already has from message 1.
  EXPECT_EQ(d.names, (NameTable{{"8:live:ann", "Ann"}, {"8:orgid:cy", "Cy"}}));
}

TEST(TeamsExport, MissingAndRepeatedIdsAreMadeUnique) {
  // The first, fifth and sixth ids are missing or not a string and the third is blank; all four
  // take the base "m". Suffixes follow that base's counter: after "m", "m.1" and "m.2", the
  // literal "m.3" is taken, so the next missing id moves on to "m.4".
  const std::vector<std::string> messages = {
      message(""),  message(R"("id":"m")"), message(R"("id":" ")"), message(R"("id":"m.3")"),
      message(""),  message(R"("id":7)"),   message(R"("id":"a")"), message(R"("id":"a")"),
  };
  const ChatDownload d = read(export_of(conversation(R"("id":"8:x")", messages)));
  Texts ids;
  for (const auto& m : d.threads.at(0).messages) ids.push_back(m.id);
  EXPECT_EQ(ids, (Texts{"m", "m.1", "m.2", "m.3", "m.4", "m.5", "a", "a.1"}));
}

TEST(TeamsContent, CleanedInOrder) {
  struct Case { std::string_view content; std::string_view expected; };
  // Quote blocks are removed together with their contents, matching case-insensitively and
  // allowing space before the closing ">". Other tags are removed but keep their text, and an at
  // tag becomes "@". Paragraphs are split by a blank line. Entities are decoded only after tags
  // are handled, so an escaped at tag stays literal text. Leading and trailing space, including
  // no-break space and CRLF, is trimmed.
  const Case cases[] = {
      {"plain &amp; simple", "plain & simple"},
      {"<quote author=\"x\">old\ntext</QUOTE >new", "new"},
      {"<legacyquote>a</legacyquote>b<legacyquote>c", "bc"},  // the unclosed one goes as a tag
      {"<quoted>x</quoted>y", "xy"},
      {"a<e_m ts=\"1\"/>b<e_m></e_m>c", "abc"},
      {"Hi <at id=\"0\">Ann Lee</at>, see <AT>Bob</AT>", "Hi @Ann Lee, see @Bob"},
      {"<attach>x</attach>", "x"},
      {"<p>one</p><p>two</p>", "one\n\ntwo"},
      {"&lt;at&gt;not a tag&lt;/at&gt;", "<at>not a tag</at>"},
      {"  \r\n x \u00a0", "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(clean_teams_content(c.content), c.expected) << c.content;
}

// Produces what a global replace with `pattern` would give. Each round searches from the end of
// the previous match, copies the text before the match and then appends `replacement`. Every match
// of the two patterns used below begins with "<", so each match is non-empty and `copied` advances
// every round.
std::string replace_all(const Pattern& pattern, const std::string& subject, std::string_view replacement) {
  std::string out;
  std::size_t copied = 0;
  for (;;) {
    const auto found = pattern.find(subject, copied);
    EXPECT_TRUE(found.has_value());
    if (!found || !*found) break;
    out.append(subject, copied, (*found)->begin() - copied);
    out += replacement;
    copied = (*found)->end();
  }
  out.append(subject, copied);
  return out;
}

// The scanners against the patterns they stand for, under PCRE2 with Unicode classes, on many
// small random bodies made of what matters to them: tag names in several cases, near misses,
// characters that fold to ASCII letters, spaces of several kinds, word characters that extend a
// name, brackets and slashes.
TEST(TeamsContent, ScannersAgreeWithThePatterns) {
  // Case-insensitive, with "." also matching newlines. It matches a quote or legacyquote block up
  // to its first closing tag, or an e_m tag followed by an optional empty closing tag.
  static const Pattern quotes(
      R"((?is)<quote\b.*?</quote\s*>|<legacyquote\b.*?</legacyquote\s*>|<e_m\b[^>]*/?>(?:</e_m>)?)", "quotes");
  static const Pattern mentions(R"((?i)<at\b[^>]*>)", "mentions");
  const char* const pieces[] = {
      "<", ">", "/", "</", "/>", " ", "\n", "\t", "\u3000", "\u180E", "\u00A0", "x", "_", "1", "\u00E9", "\u0301",
      "quote", "QUOTE", "Quote", "quot", "legacyquote", "LEGACYquote", "legacy", "e_m", "E_M", "e_", "m", "at",
      "AT", "aT", "a", "t", "\u017F", "\u212A", "=\"", "&amp;",
  };
  // A fixed seed keeps the 20,000 bodies, each of 1 to 24 pieces, the same on every run, so a
  // failing body printed by the assertion can be replayed.
  std::mt19937 rng(20261217);
  for (int n = 0; n < 20'000; ++n) {
    std::string body;
    const int length = 1 + static_cast<int>(rng() % 24);
    for (int i = 0; i < length; ++i) body += pieces[rng() % std::size(pieces)];
    ASSERT_EQ(remove_teams_quotes(body), replace_all(quotes, body, "")) << body;
    ASSERT_EQ(mark_teams_mentions(body), replace_all(mentions, body, "@")) << body;
  }
}

TEST(TeamsDetection, FallsThroughWhenNotTeams) {
  const std::string teams = export_of(conversation(R"("id":"8:live:bob")", {message(R"("content":"hi")")}));
  {
    // The member name is matched without regard to case and may sit under a folder.
    auto imported = detect_chat_download(ChatMembers::in_memory({{"export/Messages.JSON", teams}}));
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->app, ChatApp::teams);
    EXPECT_EQ(imported->self_id, "8:live:me");
  }
  {
    // The only member of a download, whatever its name.
    auto imported = detect_chat_download(ChatMembers::in_memory({{"export.json", "\xEF\xBB\xBF" + teams}}));
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->app, ChatApp::teams);
  }
  {
    // A messages.json that is no Teams export lets Telegram read its export.
    const std::string telegram =
        R"({"name":"Ann","type":"personal_chat","id":7,"messages":[{"id":1,"type":"message","date_unixtime":"100","from":"Ann","from_id":"user7","text":"hi"}]})";
    auto imported = detect_chat_download(
        ChatMembers::in_memory({{"messages.json", R"({"messages":[]})"}, {"result.json", telegram}}));
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->app, ChatApp::telegram);
  }
  {
    // Slack's day files are looked for first.
    auto imported = detect_chat_download(ChatMembers::in_memory(
        {{"messages.json", teams}, {"general/2021-01-01.json", R"([{"user":"U1","ts":"5.0","text":"hi"}])"}}));
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->app, ChatApp::slack);
  }
  // A Teams export without a message is refused by the finishing step, not passed on.
  EXPECT_EQ(test::error_text(detect_chat_download(ChatMembers::in_memory({{"messages.json", export_of("")}}))),
            "the conversation has no messages");
}

}  // namespace
}  // namespace orvale::ingest
