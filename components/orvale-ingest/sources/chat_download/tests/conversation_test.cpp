/*
 * Tests build_chat_download_conversation, which turns one thread of a ChatDownloadImport into a
 * conversation seen from the user's id, and apply_chat_download_names. The cases check participant
 * order and handles, and which messages are kept. They also check the blank, edited and unsent
 * counts split between the user and the others, the refusals for threads with no messages or no
 * other participant, the limit of 255 other participants, and how confirmed names replace stored
 * ones.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "download_fixtures.hpp"

namespace orvale::ingest {
namespace {

using test::message;

// Wraps one thread in an import, Slack unless told otherwise, so source ids and the source kind
// say slack.
ChatDownloadImport import_of(ChatThread thread, std::vector<ChatPerson> people = {}, ChatApp app = ChatApp::slack) {
  ChatDownloadImport d;
  d.threads.push_back(std::move(thread));
  d.people = std::move(people);
  d.app = app;
  return d;
}

TEST(ChatDownloadConversation, MapsMessagesAndCounts) {
  ChatThread t;
  t.id = "C1";
  t.participants = {"zed", "me", "ann"};
  // message takes id, sender, text, time, then optionally unsent, edited and kind.
  t.messages = {
      message("17", "me", "hello", 100),
      message("18", "ann", "hi", 101, false, true),                               // edited, kept
      message("19", "ann", "", 102, false, true),                                 // edited and blank
      message("20", "me", "", 103, true),                                         // unsent
      message("21", "ann", "", 104, false, false, MessageKind::image),            // image without text
      message("22", "me", "", 105),                                               // blank
  };
  const auto d = import_of(t, {{"ann", "Ann", 3}, {"me", "Me", 2}});
  auto c = build_chat_download_conversation(d, "C1", "me");
  ASSERT_TRUE(c) << test::error_text(c);
  EXPECT_EQ(c->source, SourceKind::slack);
  ASSERT_EQ(c->participants.size(), 3u);
  // The user comes first with the me handle and no name, although people name them Me. ann, a
  // sender, comes before zed, who is only listed and has no name.
  EXPECT_EQ(c->participants[0], (Person{true, {Handle::me()}, std::nullopt, false}));
  EXPECT_EQ(c->participants[1], (Person{false, {Handle::raw("ann")}, std::string("Ann"), false}));
  EXPECT_EQ(c->participants[2], (Person{false, {Handle::raw("zed")}, std::nullopt, false}));
  // Kept are 17, 18 and the image 21; the blank 19 and 22 and the unsent 20 are left out.
  ASSERT_EQ(c->messages.size(), 3u);
  EXPECT_EQ(c->messages[0].source_id, "slack:C1:17");
  EXPECT_EQ(c->messages[0].sender, 0u);
  EXPECT_EQ(c->messages[1].sender, 1u);
  EXPECT_EQ(c->messages[2].kind, MessageKind::image);
  EXPECT_EQ(c->messages[2].text, "");
  // Pairs are the user's count, then the others'. Blank counts the user's 22 and ann's edited 19.
  // Edited counts ann's 18 and 19, so a blank edit still counts as edited, and unsent counts the
  // user's 20.
  EXPECT_EQ(c->blank, (CountPair{1, 1}));
  ASSERT_TRUE(c->edits);
  EXPECT_EQ(c->edits->edited, (CountPair{0, 2}));
  EXPECT_EQ(c->edits->unsent, (CountPair{1, 0}));
  EXPECT_FALSE(c->reactions);
}

TEST(ChatDownloadConversation, Failures) {
  ChatThread only_unsent;
  only_unsent.id = "t";
  only_unsent.messages = {message("1", "me", "oops", 1, true), message("2", "ann", "hi", 2)};
  ChatThread alone;
  alone.id = "t";
  alone.participants = {"me"};
  alone.messages = {message("1", "me", "note to self", 1)};
  ChatThread all_blank;
  all_blank.id = "t";
  all_blank.messages = {message("1", "me", "", 1), message("2", "ann", "", 2)};
  ChatThread listed_and_sender;  // the other sender is also listed: one other participant
  listed_and_sender.id = "t";
  listed_and_sender.participants = {"ann", "me"};
  listed_and_sender.messages = {message("1", "me", "a", 1), message("2", "ann", "b", 2)};

  // only_unsent is refused as having no messages although ann wrote one; the user's only message
  // was unsent.
  EXPECT_EQ(test::error_text(build_chat_download_conversation(import_of(only_unsent), "t", "me")), "the conversation has no messages");
  EXPECT_EQ(test::error_text(build_chat_download_conversation(import_of(alone), "t", "me")),
            "the conversation has no other participant");
  EXPECT_EQ(test::error_text(build_chat_download_conversation(import_of(all_blank), "t", "me")), "the conversation has no messages");
  // A thread id not in the import gives the same no-messages error.
  EXPECT_EQ(test::error_text(build_chat_download_conversation(import_of(alone), "other", "me")), "the conversation has no messages");
  const auto two = build_chat_download_conversation(import_of(listed_and_sender), "t", "me");
  ASSERT_TRUE(two) << test::error_text(two);
  // ann, both listed and a sender, counts once: the user plus one other.
  EXPECT_EQ(two->participants.size(), 2u);
}

TEST(ChatDownloadConversation, KeepsThe255BusiestOthers) {
  ChatThread t;
  t.id = "big";
  t.messages.push_back(message("me", "me", "hi all", 0));
  // Sender i writes 1 + i / 10 messages: p000-p039 write one to four, p040-p049 five each. The 255
  // busiest by count, then id, keep p040-p044 of the fives and drop p045-p049.
  int next = 0;
  for (int i = 0; i < 300; ++i) {
    for (int k = 0; k <= i / 10; ++k) t.messages.push_back(message(std::to_string(next++), fmt::format("p{:03}", i), "x", 1));
  }
  auto c = build_chat_download_conversation(import_of(t), "big", "me");
  ASSERT_TRUE(c) << test::error_text(c);
  // The user plus the 255 kept others, listed by id rather than by count: p040 to p044, then p050
  // to p299.
  ASSERT_EQ(c->participants.size(), 256u);
  EXPECT_EQ(c->participants[1].handles[0].value, "p040");
  EXPECT_EQ(c->participants[5].handles[0].value, "p044");
  EXPECT_EQ(c->participants[6].handles[0].value, "p050");
  EXPECT_EQ(c->participants[255].handles[0].value, "p299");
  // The cut-off senders' messages count as the others' blanks: 10 * (1 + 2 + 3 + 4) + 5 * 5.
  EXPECT_EQ(c->blank.others, 125u);
}

TEST(ChatDownloadNames, ConfirmedNames) {
  ChatDownloadImport d;
  d.people = {{"ann", "Ann", 1}, {"bob", std::nullopt, 1}, {"cy", "Cy", 1}};
  // Confirmed names are trimmed of spaces and CR LF. A blank one keeps the stored name, a missing
  // stored name is filled, and an id with no person adds nobody.
  apply_chat_download_names(d, {{"ann", "  Annie\r\n "}, {"bob", "Bob"}, {"cy", "   "}, {"nobody", "X"}});
  EXPECT_EQ(d.people[0].name, "Annie");
  EXPECT_EQ(d.people[1].name, "Bob");
  EXPECT_EQ(d.people[2].name, "Cy");
  EXPECT_EQ(d.people.size(), 3u);
}

}  // namespace
}  // namespace orvale::ingest
