/*
 * Tests detection across the built service readers, which are tried in a fixed order: Teams, X,
 * LinkedIn, then Discord. Each case records what the Teams reader was handed, to show which member
 * reached it. The order matters: a reader that accepts a download, even one with no messages,
 * stops the search, and only a decline passes the members on to the next reader.
 */
#include <gtest/gtest.h>

#include "download_fixtures.hpp"

namespace orvale::ingest {
namespace {

using Names = std::vector<std::string>;
using Members = std::vector<std::pair<std::string, std::string>>;

// One-message samples for X, LinkedIn and Discord, small enough to be recognised by their readers.
constexpr std::string_view kXFile = R"(window.YTD.direct_messages.part0 = [{"dmConversation": {"conversationId": "1-2", "messages": [
  {"messageCreate": {"senderId": "1", "createdAt": "2023-05-01T10:00:00Z", "id": "m", "text": "x"}}]}}];)";
constexpr std::string_view kLinkedIn =
    "CONVERSATION ID,FROM,SENDER PROFILE URL,DATE,CONTENT\nc1,Ann,https://linkedin.example/ann,2024-01-02 10:00:00 UTC,hi\n";
constexpr std::string_view kDiscordChannel = R"({"type": "DM", "id": "9", "recipients": ["2"]})";
constexpr std::string_view kDiscordMessages = R"([{"ID": "1", "Timestamp": "2022-01-02 10:00:00", "Contents": "hi"}])";

// The built readers, with a stand-in for Teams that takes only the bytes "TEAMS".
struct StandInTeams {
  std::vector<std::string> handed;
  // Copies the built readers and swaps in a Teams reader that accepts only the exact bytes
  // "TEAMS". The lambda captures this, so the StandInTeams must outlive the returned readers, as
  // it does within each loop pass.
  ChatDownloadReaders readers() {
    ChatDownloadReaders r = service_readers();
    r.teams = [this](std::string_view bytes) -> ChatResult<std::optional<ChatDownload>> {
      handed.emplace_back(bytes);
      // An empty optional is a decline, which lets detection move on to X.
      if (bytes != "TEAMS") return std::optional<ChatDownload>();
      auto d = test::one_message_download("teams-thread");
      return std::optional<ChatDownload>(std::move(d));
    };
    return r;
  }
};

TEST(ServiceReaders, FallThroughBetweenTeamsXLinkedInAndDiscord) {
  // A Discord package's "messages.json" is what Teams is handed first.
  const struct {
    const char* what;
    Members members;
    std::string result;  // the app, or the error's text
    Names teams_handed;
  } cases[] = {
      {"teams takes its messages file before the X files", {{"a/messages.json", "TEAMS"}, {"data/direct-messages.js", std::string(kXFile)}}, "teams", {"TEAMS"}},
      {"teams declines: X", {{"a/messages.json", "{}"}, {"data/direct-messages.js", std::string(kXFile)}}, "x", {"{}"}},
      {"X before LinkedIn", {{"messages.csv", std::string(kLinkedIn)}, {"data/direct-messages.js", std::string(kXFile)}}, "x", {}},
      {"a loose messages.csv: teams declines the only member, LinkedIn reads it", {{"messages.csv", std::string(kLinkedIn)}}, "linkedin", {std::string(kLinkedIn)}},
      {"LinkedIn before Discord", {{"messages.csv", std::string(kLinkedIn)}, {"m/c9/channel.json", std::string(kDiscordChannel)}, {"m/c9/messages.json", std::string(kDiscordMessages)}}, "linkedin", {std::string(kDiscordMessages)}},
      {"LinkedIn's header unusable: Discord", {{"messages.csv", "a,b\n1,2\n"}, {"m/c9/channel.json", std::string(kDiscordChannel)}, {"m/c9/messages.json", std::string(kDiscordMessages)}}, "discord", {std::string(kDiscordMessages)}},
      {"teams declines a package's messages.json: Discord", {{"m/c9/channel.json", std::string(kDiscordChannel)}, {"m/c9/messages.json", std::string(kDiscordMessages)}}, "discord", {std::string(kDiscordMessages)}},
      {"LinkedIn reads a file without usable rows: nothing falls further", {{"messages.csv", "CONVERSATION ID,FROM,DATE,CONTENT\n"}, {"m/c9/channel.json", std::string(kDiscordChannel)}, {"m/c9/messages.json", std::string(kDiscordMessages)}}, "the conversation has no messages", {std::string(kDiscordMessages)}},
      {"unreadable X files still make an X download", {{"direct-messages.js", "not json"}, {"messages.csv", std::string(kLinkedIn)}}, "the conversation has no messages", {}},
      {"a channel outside a c folder is no Discord package", {{"m/d9/channel.json", std::string(kDiscordChannel)}, {"m/d9/messages.json", std::string(kDiscordMessages)}}, std::string(kNotAChatDownload), {std::string(kDiscordMessages)}},
  };
  for (const auto& c : cases) {
    StandInTeams teams;
    // A fresh recorder for each case keeps the handed lists from leaking between cases.
    const auto imported = detect_chat_download(ChatMembers::in_memory(c.members), teams.readers());
    EXPECT_EQ(imported ? std::string(chat_app_name(imported->app)) : test::error_text(imported), c.result) << c.what;
    EXPECT_EQ(teams.handed, c.teams_handed) << c.what;
  }
}

TEST(ServiceReaders, ServicesReadWithoutReadersGiven) {
  // The default readers are the built ones: a folder and a loose file are read without naming them.
  test::ScratchFolder folder("service-readers");
  folder.write("data/direct-messages.js", kXFile);
  folder.write("data/account.js", R"(window.YTD.account.part0 = [{"account": {"accountId": "1", "accountDisplayName": "Ann"}}];)");
  folder.write("data/tweets.js", "ignored");
  // Only the readers are defaulted here; tweets.js is present but is not read as messages.
  const auto x = list_chat_download_folder(folder.path());
  ASSERT_TRUE(x) << test::error_text(x);
  EXPECT_EQ(x->app, ChatApp::x);
  EXPECT_EQ(x->self_id, "1");
  // Person 1 is the account and is named from account.js; person 2 comes only from the
  // conversation id "1-2" and has no name.
  EXPECT_EQ(x->people, (std::vector<ChatPerson>{{"1", "Ann", 1}, {"2", std::nullopt, 0}}));

  const auto discord = detect_chat_download(
      ChatMembers::in_memory({{"m/c9/channel.json", std::string(kDiscordChannel)}, {"m/c9/messages.json", std::string(kDiscordMessages)}}));
  ASSERT_TRUE(discord) << test::error_text(discord);
  EXPECT_EQ(discord->app, ChatApp::discord);
  // The Discord sample lists only recipient "2", and the reader sets self_id to "me".
  EXPECT_EQ(discord->self_id, "me");
}

}  // namespace
}  // namespace orvale::ingest
