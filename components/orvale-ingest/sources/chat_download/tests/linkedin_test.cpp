/*
 * Tests reading LinkedIn's messages CSV. It covers which file is chosen, header matching, which
 * rows are dropped, and how people are keyed: by profile URL with any trailing slash removed, or
 * else by the FROM name. It also covers thread kinds and titles, HTML cleanup of content,
 * attachment kinds, ids built from the send second, choosing a self id, and replacing bytes that
 * are not UTF-8.
 */
#include <gtest/gtest.h>

#include "download_fixtures.hpp"

namespace orvale::ingest {
namespace {

using Names = std::vector<std::string>;
using Members = std::vector<std::pair<std::string, std::string>>;

// The twelve export columns in order. Test rows fill them by position.
constexpr std::string_view kHeader =
    "CONVERSATION ID,CONVERSATION TITLE,FROM,SENDER PROFILE URL,TO,RECIPIENT PROFILE URLS,DATE,SUBJECT,CONTENT,FOLDER,"
    "IS MESSAGE DRAFT,ATTACHMENTS\n";
constexpr std::string_view kAnn = "https://www.linkedin.com/in/ann";
constexpr std::string_view kBo = "https://www.linkedin.com/in/bo";
constexpr std::string_view kCy = "https://www.linkedin.com/in/cy";

// Fails the test when the reader errors or declines, then returns an empty download so the
// caller's own assertions report what is missing.
ChatDownload read(std::string csv) {
  auto read = read_linkedin_messages(ChatMembers::in_memory({{"messages.csv", std::move(csv)}}));
  EXPECT_TRUE(read && *read);
  return read && *read ? std::move(**read) : ChatDownload{};
}

// Only the shallowest messages.csv, in any case, is considered. If its header is unusable the
// download is not LinkedIn, even when a deeper file would do. Headers are matched after trimming
// and lower-casing. Conversation id, from, date and content are enough, and ISO dates with T and Z
// parse. A download that is not LinkedIn gives success with an empty optional, not an error.
TEST(LinkedInReader, ChoosesTheShallowestMessagesFileWithAUsableHeader) {
  const std::string usable = std::string(kHeader) + "c1,,Ann,,,,2024-01-02 10:00:00 UTC,,top,,,\n";
  const struct {
    const char* what;
    Members members;
    std::optional<std::string> first_text;  // nothing: not a LinkedIn download
  } cases[] = {
      {"top file wins over a deeper one", {{"a/b/messages.csv", std::string(kHeader) + "c1,,Bo,,,,2024-01-02 10:00:00 UTC,,deep,,,\n"}, {"MESSAGES.CSV", usable}}, "top"},
      {"the shallowest is read even when unusable", {{"messages.csv", "id,from\n"}, {"a/messages.csv", usable}}, std::nullopt},
      {"lower-case padded header", {{"x/Messages.csv", " conversation id , from ,date, content\nc1,Ann,2024-01-02T10:00:00Z,lower\n"}}, "lower"},
      {"header without CONTENT", {{"messages.csv", "CONVERSATION ID,FROM,DATE\nc1,Ann,2024-01-02 10:00:00 UTC\n"}}, std::nullopt},
      {"empty file", {{"messages.csv", ""}}, std::nullopt},
      {"no messages file", {{"connections.csv", usable}}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto members = ChatMembers::in_memory(c.members);
    auto read = read_linkedin_messages(members);
    ASSERT_TRUE(read) << c.what;
    // The quick check must agree with the full reader in every case.
    EXPECT_EQ(looks_like_linkedin_messages(members).value_or(false), c.first_text.has_value()) << c.what;
    ASSERT_EQ(read->has_value(), c.first_text.has_value()) << c.what;
    if (c.first_text) {
      ASSERT_FALSE((*read)->threads.empty()) << c.what;
      EXPECT_EQ((*read)->threads[0].messages[0].text, *c.first_text) << c.what;
    }
  }
}

// Rows dropped: folder Spam, draft Yes, empty conversation id, unparsable date, empty FROM, a
// profile URL made only of slashes, and a row cut before DATE. The INBOX and No values keep a row.
TEST(LinkedInReader, SkippedRows) {
  const std::string csv = std::string(kHeader) +
                          "c1,,Ann,,,,2024-01-02 10:00:00 UTC,,kept,INBOX,No,\n"
                          "c1,,Ann,,,,2024-01-02 10:00:01 UTC,,spam,Spam,,\n"
                          "c1,,Ann,,,,2024-01-02 10:00:02 UTC,,draft,,Yes,\n"
                          ",,Ann,,,,2024-01-02 10:00:03 UTC,,no conversation,,,\n"
                          "c1,,Ann,,,,last Tuesday,,bad date,,,\n"
                          "c1,,,,,,2024-01-02 10:00:04 UTC,,nobody,,,\n"
                          "c1,,Ann,///,,,2024-01-02 10:00:05 UTC,,url of slashes,,,\n"
                          "c1,,Ann\n"
                          "c1,,Ann,,,,2024-01-02 10:00:06 UTC\n";
  const ChatDownload d = read(csv);
  ASSERT_EQ(d.threads.size(), 1u);
  Names texts;
  for (const auto& m : d.threads[0].messages) texts.push_back(m.text);
  // A row cut short after DATE lacks CONTENT: an empty message.
  EXPECT_EQ(texts, (Names{"kept", ""}));
}

TEST(LinkedInReader, ParticipantsNamesKindsAndTitles) {
  const std::string csv =
      std::string(kHeader) +
      // Two people: the title is dropped; the URL with and without "/" is one person.
      "d1,Hello there,Ann,https://www.linkedin.com/in/ann/,Bo,https://www.linkedin.com/in/bo,2024-01-02 10:00:00 UTC,,hi,,,\n"
      "d1,,Bo,https://www.linkedin.com/in/bo,Ann,https://www.linkedin.com/in/ann,2024-01-02 10:01:00 UTC,,hey,,,\n"
      // Three recipients for two names: no recipient names, but all join.
      "g1,,Ann,https://www.linkedin.com/in/ann,\"Bo, Cy\",\"https://www.linkedin.com/in/bo/, https://www.linkedin.com/in/cy,https://www.linkedin.com/in/dee\",2024-01-03 10:00:00 UTC,,to all,,,\n"
      "g1,Team & co,Cy,https://www.linkedin.com/in/cy,,,2024-01-03 10:01:00 UTC,,\"<p>Hi <b>all</b></p>\",,,\n"
      "g1,Later title,Dee,https://www.linkedin.com/in/dee,,,2024-01-03 10:02:00 UTC,,a &amp; b,,,\n"
      // No profile URL: the FROM name is the key.
      "e1,,Eve Name,,Ann,https://www.linkedin.com/in/ann,2024-01-04 10:00:00 UTC,,no url,,,https://cdn.example/x.PNG?w=1\n"
      "e1,,Ann,https://www.linkedin.com/in/ann,,,2024-01-04 10:01:00 UTC,,file,,,https://cdn.example/doc.pdf\n";
  // The threads come out as d1, e1, g1, not in the order of their dates.
  const ChatDownload d = read(csv);
  ASSERT_EQ(d.threads.size(), 3u);
  const ChatThread& direct = d.threads[0];
  EXPECT_EQ(direct.id, "d1");
  EXPECT_EQ(direct.kind, ThreadKind::direct);
  // With exactly two people the thread is direct, and its title is dropped.
  EXPECT_FALSE(direct.title);
  EXPECT_EQ(direct.participants, (Names{std::string(kAnn), std::string(kBo)}));
  EXPECT_EQ(direct.messages[1].sender, kBo);

  const ChatThread& email_like = d.threads[1];
  EXPECT_EQ(email_like.id, "e1");
  EXPECT_EQ(email_like.participants, (Names{"Eve Name", std::string(kAnn)}));
  EXPECT_EQ(email_like.messages[0].sender, "Eve Name");
  // Attachment extensions are matched ignoring case and any query string: PNG makes an image, pdf
  // an attachment.
  EXPECT_EQ(email_like.messages[0].kind, MessageKind::image);
  EXPECT_EQ(email_like.messages[1].kind, MessageKind::attachment);

  const ChatThread& group = d.threads[2];
  EXPECT_EQ(group.id, "g1");
  EXPECT_EQ(group.kind, ThreadKind::group);
  // The first non-empty title is kept; the later one is ignored.
  EXPECT_EQ(group.title, "Team & co");
  EXPECT_EQ(group.participants, (Names{std::string(kAnn), std::string(kBo), std::string(kCy), "https://www.linkedin.com/in/dee"}));
  // HTML tags are stripped and entities decoded in content, though not in titles.
  EXPECT_EQ(group.messages[1].text, "Hi all");
  EXPECT_EQ(group.messages[2].text, "a & b");
  EXPECT_EQ(group.messages[0].kind, MessageKind::text);

  // Names: first met per key; the three-for-two row named nobody, so Cy and Dee are named by
  // their own rows.
  const NameTable names{{std::string(kAnn), "Ann"}, {std::string(kBo), "Bo"}, {std::string(kCy), "Cy"},
                        {"https://www.linkedin.com/in/dee", "Dee"}, {"Eve Name", "Eve Name"}};
  EXPECT_EQ(d.names, names);
  // Ann is in every conversation.
  EXPECT_EQ(d.self_id, kAnn);
}

TEST(LinkedInReader, SameSecondIdsAndSelf) {
  const std::string csv = std::string(kHeader) +
                          "c1,,Ann,https://www.linkedin.com/in/ann,Bo,https://www.linkedin.com/in/bo,2024-01-02 10:00:00 UTC,,one,,,\n"
                          "c1,,Bo,https://www.linkedin.com/in/bo,Ann,https://www.linkedin.com/in/ann,2024-01-02T10:00:00Z,,two,,,\n"
                          "c1,,Bo,https://www.linkedin.com/in/bo,Ann,https://www.linkedin.com/in/ann,1969-12-31 23:59:59 UTC,,old,,,\n";
  const ChatDownload one = read(csv);
  ASSERT_EQ(one.threads.size(), 1u);
  // Both date forms give the second 1704189600. A second message in the same second gets ".1"
  // added to the id, and a date before 1970 gives a negative id, "-1".
  EXPECT_EQ(test::message_ids(one.threads[0]), (Names{"1704189600", "1704189600.1", "-1"}));
  // One conversation: no self id.
  EXPECT_FALSE(one.self_id);

  // Two conversations sharing both people: no single key in all, no self id.
  const ChatDownload two = read(csv + "c2,,Ann,https://www.linkedin.com/in/ann,Bo,https://www.linkedin.com/in/bo,2024-01-05 10:00:00 UTC,,x,,,\n");
  EXPECT_FALSE(two.self_id);
}

// The invalid byte is replaced with U+FFFD in both the sender name and the text.
TEST(LinkedInReader, BytesThatAreNotUtf8AreReplacedNotReadAsLatin1) {
  const ChatDownload d = read(std::string(kHeader) + "c1,,Ren\xE9,,,,2024-01-02 10:00:00 UTC,,caf\xE9,,,\n");
  ASSERT_EQ(d.threads.size(), 1u);
  EXPECT_EQ(d.threads[0].messages[0].text, "caf\uFFFD");
  EXPECT_EQ(d.threads[0].messages[0].sender, "Ren\uFFFD");
}

}  // namespace
}  // namespace orvale::ingest
