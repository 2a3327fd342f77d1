/*
 * Builds a small chat database and Address Book through the ChatDb fixture and opens them with
 * load_messages_index. It then checks the statistics: contact rankings, dashboard totals and
 * monthly counts, group chat counts, per-person word totals and the contact list. The constructor
 * sets up the handles, chats and book record that every test shares. Each test adds its messages
 * before calling open, so the index sees them.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/sources/imessage/index.hpp"
#include "orvale-ingest/sources/imessage/stats.hpp"
#include "orvale-ingest/sources/imessage/tests/chat_db_fixture.hpp"
#include "orvale-ingest/sources/imessage/tests/typedstream_blobs.hpp"

namespace orvale::ingest {
namespace {

using testing::ChatDb;
using test::TempFolder;
using testing_blobs::body_blob;

constexpr std::int64_t kAppleEpoch = 978'307'200;
constexpr std::int64_t kT = 1'700'000'000;  // 2023-11-14
// Converts Unix seconds to the offset from kAppleEpoch that message.date holds here, so
// at(kAppleEpoch) is 0.
std::int64_t at(std::int64_t t) { return t - kAppleEpoch; }

// n words joined by single spaces; words(3) is "w w w".
std::string words(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += i ? " w" : "w";
  return s;
}

// Ann has a phone (handle 1) and an address (handle 2), both in her Address Book record; Bob (3)
// and Cy (4) are not in the book. Chat 1: Ann's two handles; chat 2: Bob; chat 3: Bob and Cy in one
// one-to-one chat; chat 4: a group of Ann, Bob and Cy; chat 5: a group without messages.
class Stats : public ::testing::Test {
 protected:
  // dir_ is declared before db_, so it is built first; db_'s initializer depends on it.
  Stats() : db_(dir_ / "chat.db") {
    db_.handle(1, "+15550001111").handle(2, "ann@example.com").handle(3, "+15550002222").handle(4, "cy@example.com");
    db_.chat(1, 45, {1, 2}).chat(2, 45, {3}).chat(3, 45, {3, 4}).chat(4, 43, {1, 3, 4}, "Trip").chat(5, 43, {1, 3});
    // The book writes Ann's phone as 555-000-1111 while handle 1 holds +15550001111. The tests
    // still expect both handles to resolve to kAnn.
    testing::write_address_book(dir_ / "book.abcddb", testing::AddressBookLayout::mac,
                                {{.id = 1, .first = "Ann", .last = "Lee", .organization = {}, .phones = {"555-000-1111"}, .emails = {"ann@example.com"}}});
  }
  MessagesSource open() {
    // EXPECT_TRUE is used because gtest's ASSERT macros need a void function.
    auto source = load_messages_index(db_.path(), {dir_ / "book.abcddb"}, "US");
    EXPECT_TRUE(source) << display_error_text(source.error());
    return std::move(*source);
  }
  // ++n_ gives every message a distinct guid: g1, g2 and so on.
  void add(std::int64_t chat, std::int64_t handle, bool from_me, std::int64_t t, std::string text = "hi") {
    db_.message(chat, {.guid = "g" + std::to_string(++n_), .text = std::move(text), .handle_id = handle,
                       .from_me = from_me, .date = at(t)});
  }

  TempFolder dir_;
  ChatDb db_;
  int n_ = 0;
};

// A person matched in the book is keyed by record; anyone else is keyed by a handle written as a
// tel: or mailto: form.
const std::string kAnn = "record:0:1";
const std::string kBob = "handle:tel:+15550002222";
const std::string kCy = "handle:mailto:cy@example.com";

TEST_F(Stats, AnEmptyDatabase) {
  auto source = open();
  const auto dashboard = messages_dashboard(source, 10);
  ASSERT_TRUE(dashboard) << display_error_text(dashboard.error());
  // With no messages, only group_chat_count is set: chats 4 and 5 count even though they are
  // empty.
  EXPECT_EQ(*dashboard, (DashboardStats{.group_chat_count = 2}));
  EXPECT_EQ(messages_top_contacts(source, 10, false), std::vector<ContactCount>{});
  EXPECT_EQ(messages_contact_stats(source), std::vector<ContactWordStats>{});
  const auto groups = messages_group_chats(source);
  ASSERT_TRUE(groups);
  // The third value of each entry matches the chat's handle count; chat 5 has no name and no
  // latest time.
  EXPECT_EQ(*groups, (std::vector<GroupChatCount>{{4, "Trip", 3, 0, std::nullopt}, {5, std::nullopt, 2, 0, std::nullopt}}));
}

TEST_F(Stats, PeopleAreCountedOncePerChatAndGroupsOnlyForWhatTheySent) {
  add(1, 1, false, kT);       // Ann by phone
  add(1, 2, false, kT + 10);  // Ann by address
  add(1, 1, true, kT + 20);   // to Ann
  add(3, 3, false, kT + 30);  // Bob's chat shared with Cy: counts for both
  add(4, 3, false, kT + 40);  // Bob in the group
  add(4, 0, true, kT + 50);   // the user in the group: nobody's
  add(99, 1, false, kT + 60);  // a chat the index does not know
  auto source = open();
  // Passing true leaves out group chats. Ann has 3 messages (1 sent, 2 received, latest kT+20)
  // because both her handles merge. The message in chat 99 is ignored. Bob and Cy tie at 1 with
  // kT+30, and "handle:mailto:…" sorts before "handle:tel:…".
  const auto without = messages_top_contacts(source, 10, true);
  ASSERT_TRUE(without);
  EXPECT_EQ(*without, (std::vector<ContactCount>{{kAnn, "Ann Lee", 3, 1, 2, kT + 20},
                                                 {kCy, std::nullopt, 1, 0, 1, kT + 30},
                                                 {kBob, std::nullopt, 1, 0, 1, kT + 30}}));
  const auto with = messages_top_contacts(source, 10, false);
  ASSERT_TRUE(with);
  // Counting groups adds Bob's group message at kT+40, giving him 2. Cy sent nothing in the group
  // and stays at 1. The user's group message belongs to no one.
  EXPECT_EQ(*with, (std::vector<ContactCount>{{kAnn, "Ann Lee", 3, 1, 2, kT + 20},
                                              {kBob, std::nullopt, 2, 0, 2, kT + 40},
                                              {kCy, std::nullopt, 1, 0, 1, kT + 30}}));
  const auto groups = messages_group_chats(source);
  ASSERT_TRUE(groups);
  // Chat 4 counts both messages, the user's included, with the latest at kT+50.
  EXPECT_EQ(*groups, (std::vector<GroupChatCount>{{4, "Trip", 3, 2, kT + 50}, {5, std::nullopt, 2, 0, std::nullopt}}));
}

// All three people have 2 messages. Cy and Ann share the latest time, kT+6, so the smaller key
// puts Cy first. Bob's latest is kT+1, so he comes last. A limit of 1 keeps only the top entry.
TEST_F(Stats, TiesGoToTheLaterMessageThenTheSmallerKey) {
  for (int i = 0; i < 2; ++i) add(2, 3, false, kT + i);       // Bob: 2, latest kT+1
  // Chat 6 gives Cy a one-to-one chat of her own.
  db_.chat(6, 45, {4});
  for (int i = 0; i < 2; ++i) add(6, 4, false, kT + 5 + i);  // Cy: 2, latest kT+6
  for (int i = 0; i < 2; ++i) add(1, 1, i == 0, kT + 5 + i);  // Ann: 2, latest kT+6
  auto source = open();
  const auto top = messages_top_contacts(source, 10, true);
  ASSERT_TRUE(top);
  ASSERT_EQ(top->size(), 3u);
  EXPECT_EQ((*top)[0].id, kCy) << "\"handle:…\" sorts before \"record:…\"";
  EXPECT_EQ((*top)[1].id, kAnn);
  EXPECT_EQ((*top)[2].id, kBob);
  const auto first = messages_top_contacts(source, 1, true);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->size(), 1u);
}

TEST_F(Stats, TheDashboard) {
  add(1, 1, false, kT);
  add(1, 1, true, kT + 40 * 86400);  // a month later
  add(2, 3, false, kT + 40 * 86400 + 1);
  // Five rows are inserted but the total is 4, so the tapback row is left out. The nanosecond row
  // counts as received, making 3 received and 1 sent. The months come to one message in the first
  // and three in the second.
  db_.message(1, {.guid = "tapback", .handle_id = 1, .date = at(kT + 1), .associated_type = 2001});
  // Stored in nanoseconds (the minimum and maximum compare stored values, so it is the latest).
  db_.message(1, {.guid = "nanos", .text = "x", .handle_id = 1, .date = at(kT + 40 * 86400 + 2) * 1'000'000'000});
  auto source = open();
  // A limit of 0 empties top_contacts while contact_count still counts Ann and Bob.
  const auto dashboard = messages_dashboard(source, 0);
  ASSERT_TRUE(dashboard);
  EXPECT_EQ(dashboard->total_messages, 4u);
  EXPECT_EQ(dashboard->sent_messages, 1u);
  EXPECT_EQ(dashboard->received_messages, 3u);
  EXPECT_EQ(dashboard->first_message_at, kT);
  EXPECT_EQ(dashboard->last_message_at, kT + 40 * 86400 + 2);
  EXPECT_EQ(dashboard->messages_by_month, (std::vector<MonthCount>{{"2023-11", 1}, {"2023-12", 3}}));
  EXPECT_EQ(dashboard->contact_count, 2u);
  EXPECT_EQ(dashboard->top_contacts, std::vector<ContactCount>{}) << "limit 0";
  EXPECT_EQ(dashboard->group_chat_count, 2u);
}

TEST_F(Stats, ANullLatestDateIsTheMessagesEpoch) {
  db_.message(2, {.guid = "undated", .text = "x", .handle_id = 3});
  // With every date NULL, chat_sender_counts reports the latest as kAppleEpoch, a zero offset. The
  // dashboard instead has no first date and no months.
  db_.sql().exec("UPDATE message SET date = NULL");
  auto source = open();
  const auto rows = chat_sender_counts(source);
  ASSERT_TRUE(rows);
  EXPECT_EQ(*rows, (std::vector<ChatSenderCount>{{2, 3, false, 1, kAppleEpoch}}));
  const auto dashboard = messages_dashboard(source, 5);
  ASSERT_TRUE(dashboard);
  EXPECT_EQ(dashboard->first_message_at, std::nullopt);
  EXPECT_EQ(dashboard->messages_by_month, std::vector<MonthCount>{});
}

TEST_F(Stats, WordCountsPerPerson) {
  // Ann's total of 102 words is 49 + 50 + 3, the 3 coming from the body blob. Blank and textless
  // messages still count among her 5 messages but not among her 3 text messages. The group message
  // counts for nobody, and the shared chat's two words count for both Bob and Cy.
  add(1, 1, false, kT, words(49));
  add(1, 1, true, kT + 1, words(50));    // the user's own words count for Ann too
  add(1, 1, false, kT + 2, "   \n ");    // white space only: no text message
  // The text is empty, so the words come from the attributedBody blob.
  db_.message(1, {.guid = "body", .text = "", .body = body_blob("from the body"), .handle_id = 1, .date = at(kT + 3)});
  db_.message(1, {.guid = "nothing", .handle_id = 1, .date = at(kT + 4)});
  add(3, 3, false, kT + 5, "two words");  // Bob and Cy's shared chat
  add(4, 3, false, kT + 6, "group words are not counted");
  auto source = open();
  const auto totals = messages_word_totals(source);
  ASSERT_TRUE(totals);
  EXPECT_EQ(totals->at(kAnn), (WordTotals{49 + 50 + 3, 3, 1}));
  EXPECT_EQ(totals->at(kBob), (WordTotals{2, 1, 0}));
  EXPECT_EQ(totals->at(kCy), (WordTotals{2, 1, 0}));
  const auto stats = messages_contact_stats(source);
  ASSERT_TRUE(stats);
  EXPECT_EQ(*stats, (std::vector<ContactWordStats>{{kAnn, 5, 102, 3, 1}, {kCy, 1, 2, 1, 0}, {kBob, 1, 2, 1, 0}}));
}

TEST_F(Stats, TheContactListPutsNamedPeopleFirst) {
  // Zed has no messages yet appears in the list. The key lowercases the address while the handle
  // list keeps it as stored. After the named entry, the entries follow key order: mailto:cy,
  // mailto:zed, then tel.
  db_.handle(5, "Zed@Example.com");
  auto source = open();
  EXPECT_EQ(messages_contact_list(source),
            (std::vector<ContactEntry>{{kAnn, "Ann Lee", {"+15550001111", "ann@example.com"}},
                                       {kCy, std::nullopt, {"cy@example.com"}},
                                       {"handle:mailto:zed@example.com", std::nullopt, {"Zed@Example.com"}},
                                       {kBob, std::nullopt, {"+15550002222"}}}));
}

TEST_F(Stats, AValueOfTheWrongTypeFails) {
  add(1, 1, false, kT);
  // A text date makes both queries fail with a Database error instead of skipping the row.
  db_.sql().exec("UPDATE message SET date = 'yesterday'");
  auto source = open();
  const auto top = messages_top_contacts(source, 3, false);
  ASSERT_FALSE(top);
  EXPECT_EQ(top.error().kind(), IngestError::Kind::Database);
  const auto dashboard = messages_dashboard(source, 3);
  ASSERT_FALSE(dashboard);
  EXPECT_EQ(dashboard.error().kind(), IngestError::Kind::Database);
}

}  // namespace
}  // namespace orvale::ingest
