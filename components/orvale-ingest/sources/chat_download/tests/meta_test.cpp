/*
 * Tests the reader for Meta message downloads: the encoding repair, which files count as Meta
 * messages, and how files merge into threads. It covers the classic form, split into
 * message_N.json files per conversation folder, and the camel-case form that is recognised by
 * content. Messages get ids from their timestamps with suffixes for repeats, kinds from their
 * media keys, and the download's self_id is worked out across all threads.
 */
#include <gtest/gtest.h>

#include "download_fixtures.hpp"

namespace orvale::ingest {
namespace {

using Names = std::vector<std::string>;
using Members = std::vector<std::pair<std::string, std::string>>;

// Succeeds only when the members are a Meta export. An error or a non-Meta result fails the
// expectation, and an empty download comes back so later checks fail instead of dereferencing
// nothing.
ChatDownload read(Members members) {
  auto read = read_meta_export(ChatMembers::in_memory(std::move(members)));
  EXPECT_TRUE(read && *read) << (read ? "not a Meta export" : display_error_text(read.error()));
  return read && *read ? std::move(**read) : ChatDownload{};
}

TEST(MetaEncoding, Repair) {
  // The repair is all or nothing: in the second case the repairable prefix stays as given because
  // the rest of the string does not fold back.
  EXPECT_EQ(repair_meta_encoding("\xC3\x83\xC2\xA9"), "\xC3\xA9");
  EXPECT_EQ(repair_meta_encoding("\xC3\x83\xC2\xA9\xE2\x82\xAC"), "\xC3\x83\xC2\xA9\xE2\x82\xAC");
  EXPECT_EQ(repair_meta_encoding("\xC3\xA9"), "\xC3\xA9");  // E9 alone is no UTF-8
  EXPECT_EQ(repair_meta_encoding("plain"), "plain");
}

TEST(MetaFiles, ByNameOrContent) {
  const struct {
    std::string_view name;
    bool message_file;
  } names[] = {
      {"messages/inbox/ann_1/message_1.json", true}, {"a/messages/x/message_10.json", true},
      {"inbox/ann_1/message_1.json", false},         {"messages/inbox/message_.json", false},
      {"messages/inbox/message_1a.json", false},     {"messages/inbox/message_1.JSON", false},
  };
  // A name must sit below a "messages" folder and end in message_ plus digits plus a lower-case
  // ".json"; a missing number, a letter after the digits or ".JSON" all fail.
  for (const auto& c : names) EXPECT_EQ(is_meta_message_file_name(c.name), c.message_file) << c.name;

  // Only one element of the "messages" array needs the exact key "senderName"; a lower-case key, a
  // non-array or unparsable text all give false.
  EXPECT_TRUE(is_meta_e2ee_json(R"({"messages":[{"text":"a"},{"senderName":"Ann"}]})"));
  EXPECT_FALSE(is_meta_e2ee_json(R"({"messages":[],"x":"senderName"})"));  // the text is there, no such element
  EXPECT_FALSE(is_meta_e2ee_json(R"({"messages":{"senderName":"Ann"}})"));
  EXPECT_FALSE(is_meta_e2ee_json(R"({"messages":[{"senderName":"Ann"}])"));  // does not parse
  EXPECT_FALSE(is_meta_e2ee_json(R"({"messages":[{"sendername":"Ann"}]})"));

  // Both calls succeed on a non-Meta member: the outer result holds false or an empty download
  // rather than an error. A lone "ann.json" counts by its content.
  auto none = is_meta_export(ChatMembers::in_memory({{"result.json", "{}"}}));
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);
  auto by_content = is_meta_export(ChatMembers::in_memory({{"ann.json", R"({"messages":[{"senderName":"Ann"}]})"}}));
  ASSERT_TRUE(by_content);
  EXPECT_TRUE(*by_content);
  auto read = read_meta_export(ChatMembers::in_memory({{"result.json", "{}"}}));
  ASSERT_TRUE(read);
  EXPECT_FALSE(*read);
}

TEST(MetaReader, ClassicSplitFilesOrderIdsAndKinds) {
  const std::string file1 = R"({"participants":[{"name":"Ann"},{"name":"Me"}],"title":"Ann",
    "messages":[
      {"sender_name":"Ann","timestamp_ms":5000,"content":"one"},
      {"sender_name":"Ann","timestamp_ms":5000,"content":"two","photos":[{"uri":"a.jpg"}],"videos":[{"uri":"v.mp4"}]},
      {"sender_name":"Me","timestamp_ms":5000,"content":"three","files":[{"uri":"f.pdf"}]},
      {"sender_name":"Me","timestamp_ms":-1,"content":"negative","sticker":{}},
      {"sender_name":"Ann","timestamp_ms":7000,"content":"Ann called you","type":"Call"},
      {"sender_name":"Ann","timestamp_ms":7000,"content":"left","type":"Unsubscribe"},
      {"sender_name":"Ann","timestamp_ms":8000,"content":"gone","is_unsent":true},
      {"sender_name":"   ","timestamp_ms":8000,"content":"nobody"},
      {"sender_name":"Ann","timestamp_ms":"9000","content":"bad time"},
      {"sender_name":"Ann","timestamp_ms":9.5,"content":"fraction"},
      {"sender_name":"M\u00c3\u00bcller","timestamp_ms":9000,"content":"caf\u00c3\u00a9"}
    ]})";
  const std::string file2 = R"({"participants":[{"name":"Ann"},{"name":"Me"}],
    "messages":[{"sender_name":"Ann","timestamp_ms":6000,"content":"from file two"}]})";
  const std::string file10 = R"({"participants":[{"name":"Ann"}],
    "messages":[{"sender_name":"Ann","timestamp_ms":4000,"content":"from file ten"}]})";
  // Files are listed out of order, and the broken file, though its name matches, adds no thread
  // and does not fail the read.
  const auto d = read({{"messages/inbox/ann_1/message_2.json", file2},
                       {"messages/inbox/ann_1/message_1.json", file1},
                       {"messages/inbox/ann_1/message_10.json", file10},
                       {"messages/inbox/ann_1/broken/message_1.json", "{"}});
  ASSERT_EQ(d.threads.size(), 1u);
  const ChatThread& t = d.threads[0];
  EXPECT_EQ(t.id, "messages/inbox/ann_1");
  EXPECT_EQ(t.kind, ThreadKind::direct);
  EXPECT_FALSE(t.title);  // a two-person conversation keeps no title
  // message_1, then message_10, then message_2 (byte order of the names).
  EXPECT_EQ(test::message_ids(t), (Names{"5000", "5000.1", "5000.2", "-1", "8000", "9000", "4000", "6000"}));
  EXPECT_EQ(t.messages[1].kind, MessageKind::image);       // photos and videos: an image
  EXPECT_EQ(t.messages[2].kind, MessageKind::attachment);
  EXPECT_EQ(t.messages[3].kind, MessageKind::image);       // an empty sticker object still counts
  // The -1 ms timestamp becomes -1 second, so the conversion rounds down rather than toward zero,
  // while 5000 ms gives 5.
  EXPECT_EQ(t.messages[3].sent_at, -1);
  EXPECT_TRUE(t.messages[4].unsent);
  // An unsent message is kept, but its text is cleared.
  EXPECT_EQ(t.messages[4].text, "");
  // The sender name and text stored with broken encoding in the file come back repaired.
  EXPECT_EQ(t.messages[5].sender, "M\xC3\xBCller");
  EXPECT_EQ(t.messages[5].text, "caf\xC3\xA9");
  EXPECT_EQ(t.messages[0].sent_at, 5);
  EXPECT_FALSE(d.self_id);  // one thread only
  // The names table holds Ann, Me and the repaired sender, each mapped to itself.
  EXPECT_EQ(d.names.size(), 3u);
  EXPECT_EQ(d.names.at("Ann"), "Ann");
}

TEST(MetaReader, CamelCaseGroupsThreadPathAndSelf) {
  const std::string group = R"({"participants":["Ann","Bob","Me"],"threadName":"Trip",
    "messages":[{"senderName":"Bob","timestamp":1000,"text":"hi","media":[{"uri":"https://x/p.PNG?size=2"}]},
                {"senderName":"Me","timestamp":2000,"text":"doc","media":[{"uri":"file.pdf"}]},
                {"senderName":"Me","timestamp":2000,"text":"gone","isUnsent":true}]})";
  const std::string classic = R"({"participants":[{"name":"Ann"},{"name":"Me"}],"thread_path":"inbox/ann_9",
    "messages":[{"sender_name":"Me","timestamp_ms":3000,"content":"x"}]})";
  const std::string classic_later_group = R"({"participants":[{"name":"Cy"}],"title":"Late title",
    "messages":[{"sender_name":"Cy","timestamp_ms":4000,"content":"y"}]})";
  // The camel-case file is found by content, and its id is its path without ".json". The threads
  // come out in byte order of their ids, not in member order.
  const auto d = read({{"your_activity/trip.json", group},
                       {"messages/inbox/ann/message_1.json", classic},
                       {"messages/inbox/ann/message_2.json", classic_later_group}});
  ASSERT_EQ(d.threads.size(), 3u);
  // An explicit "thread_path" replaces the folder as the thread id, which splits message_1 from
  // message_2 of the same folder.
  EXPECT_EQ(d.threads[0].id, "inbox/ann_9");
  EXPECT_EQ(d.threads[1].id, "messages/inbox/ann");
  EXPECT_EQ(d.threads[1].kind, ThreadKind::direct);
  EXPECT_EQ(d.threads[2].id, "your_activity/trip");
  EXPECT_EQ(d.threads[2].kind, ThreadKind::group);
  EXPECT_EQ(d.threads[2].title, "Trip");
  // The media kind is judged from the URI ignoring case and the query string, so ".PNG?size=2" is
  // an image and "file.pdf" is an attachment.
  EXPECT_EQ(d.threads[2].messages[0].kind, MessageKind::image);
  EXPECT_EQ(d.threads[2].messages[1].kind, MessageKind::attachment);
  // The unsent camel-case message at 2000 is kept and takes the suffix .1.
  EXPECT_EQ(test::message_ids(d.threads[2]), (Names{"1000", "2000", "2000.1"}));
  // Without "thread_path" the second classic file's thread is its folder, where only Cy is listed,
  // so no name is in every thread.
  EXPECT_EQ(d.threads[1].participants, (Names{"Cy"}));
  EXPECT_EQ(d.self_id, std::nullopt);
}

TEST(MetaReader, SelfIsTheOneNameInEveryThread) {
  const auto file = [](std::string_view other) {
    return std::string(R"({"participants":[{"name":")") + std::string(other) +
           R"("},{"name":"Me"}],"messages":[{"sender_name":"Me","timestamp_ms":1,"content":"x"}]})";
  };
  const auto d = read({{"messages/inbox/a/message_1.json", file("Ann")}, {"messages/inbox/b/message_1.json", file("Bob")}});
  // Me is the only name in both threads; when Ann is also in both, two names qualify and no self
  // is chosen.
  EXPECT_EQ(d.self_id, "Me");
  const auto shared = read({{"messages/inbox/a/message_1.json", file("Ann")}, {"messages/inbox/b/message_1.json", file("Ann")}});
  EXPECT_EQ(shared.self_id, std::nullopt);  // two names in every thread
}

TEST(MetaReader, GroupTitleWhenTheThreadBecomesAGroup) {
  const std::string first = R"({"participants":[{"name":"Ann"},{"name":"Me"}],"title":"Ignored",
    "messages":[{"sender_name":"Ann","timestamp_ms":1,"content":"x"}]})";
  const std::string second = R"({"participants":[{"name":"Cy"}],"title":"Now a group",
    "messages":[{"sender_name":"Cy","timestamp_ms":2,"content":"y"}]})";
  const auto d = read({{"messages/inbox/g/message_1.json", first}, {"messages/inbox/g/message_2.json", second}});
  ASSERT_EQ(d.threads.size(), 1u);
  EXPECT_EQ(d.threads[0].kind, ThreadKind::group);
  // The folder's participants are merged in first-seen order; with three people the thread becomes
  // a group and takes the later file's title.
  EXPECT_EQ(d.threads[0].participants, (Names{"Ann", "Me", "Cy"}));
  EXPECT_EQ(d.threads[0].title, "Now a group");
}

}  // namespace
}  // namespace orvale::ingest
