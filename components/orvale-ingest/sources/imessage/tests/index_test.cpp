/*
 * Tests how load_messages_index turns a Messages database and optional Address Book databases into
 * the handle, chat and name maps of a MessagesSource. It also tests how that source resolves a
 * ConversationRef to chat ids or a single address. A handle with no matching contact gets a person
 * key built from its normalized address. A handle matched in an Address Book gets a record key
 * made of the book's position and the contact's row id. Loading fails as a whole on any bad input
 * instead of skipping rows, and the ResolveConversation fixture builds one database and book for
 * its three tests.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/sources/imessage/contacts.hpp"
#include "orvale-ingest/sources/imessage/index.hpp"
#include "orvale-ingest/sources/imessage/tests/chat_db_fixture.hpp"

namespace orvale::ingest {
namespace {

namespace fs = std::filesystem;
using testing::AddressBookLayout;
using testing::ChatDb;
using testing::ContactRow;
using test::TempFolder;

// Chat style values: a contact conversation resolves to its kOneToOne chats, and kGroup chats are
// left out.
constexpr std::int64_t kOneToOne = 45;
constexpr std::int64_t kGroup = 43;

// Region US is always passed, so numbers without a country code, such as (555) 123-4567, normalize
// to +1 numbers.
MessagesSource load(const fs::path& db, const std::vector<fs::path>& books = {}) {
  auto source = load_messages_index(db, books, "US");
  // The ternary calls error() only on a failed result.
  EXPECT_TRUE(source) << (source ? "" : display_error_text(source.error()));
  return std::move(*source);
}

std::string person_of(const MessagesSource& source, std::int64_t handle) { return source.handles->at(handle).person; }

TEST(LoadMessagesIndex, WithoutAddressBookHandlesGroupByAddressKey) {
  TempFolder dir;
  ChatDb db(dir / "chat.db");
  // Handles 1 and 2 differ only in spacing, and 3 and 4 only in case, so each pair must land on
  // one person key.
  db.handle(1, "+1 555 123 4567").handle(2, "+15551234567").handle(3, "Ann@Example.com").handle(4, "ann@example.com");
  const auto source = load(db.path());
  // The address keeps the handle's text as stored, while the person key uses the normalized tel:
  // form.
  EXPECT_EQ(source.handles->at(1), (HandleEntry{"+1 555 123 4567", "handle:tel:+15551234567"}));
  EXPECT_EQ(person_of(source, 2), person_of(source, 1));
  EXPECT_EQ(person_of(source, 3), "handle:mailto:ann@example.com");
  EXPECT_EQ(person_of(source, 4), person_of(source, 3));
  EXPECT_TRUE(source.names->empty());
  EXPECT_FALSE(source.backup);
}

TEST(LoadMessagesIndex, ChatsKeepStyleMembersAndNonBlankDisplayNames) {
  TempFolder dir;
  ChatDb db(dir / "chat.db");
  // Members are given out of order and come back sorted; a display name keeps its spaces unless it
  // is all blank, which becomes nullopt, and a missing style reads as 0.
  db.chat(7, kGroup, {3, 1, 2}, " Book club ").chat(8, std::nullopt, {}, "   ").chat(9, kOneToOne, {5});
  db.sql().exec("INSERT INTO chat_handle_join (chat_id, handle_id) VALUES (99, 1);");  // a chat that is gone
  const auto source = load(db.path());
  EXPECT_EQ(*source.chats, (ChatMap{{7, ChatEntry{kGroup, " Book club ", {1, 2, 3}}},
                                   {8, ChatEntry{0, std::nullopt, {}}},
                                   {9, ChatEntry{kOneToOne, std::nullopt, {5}}}}));
}

TEST(LoadMessagesIndex, AddressBooksNameAndGroupPeople) {
  // The same rows run through both layouts and must give the same result.
  for (const auto layout : {AddressBookLayout::mac, AddressBookLayout::iphone}) {
    TempFolder dir;
    ChatDb db(dir / "chat.db");
    db.handle(1, "(555) 123-4567").handle(2, "ann@example.com").handle(3, "+15559999999").handle(4, "bob@example.com");
    // Handle 1 matches contact 12's phone only after US normalization, and handle 2 matches its
    // email despite the upper-case letters.
    testing::write_address_book(dir / "first.abcddb", layout,
                                {ContactRow{12, "Ann", "Lee", std::nullopt, {"+1 555 123 4567"}, {"ANN@example.com"}},
                                 ContactRow{13, std::nullopt, std::nullopt, "  Acme Corp  ", {}, {"bob@example.com"}},
                                 ContactRow{14, std::nullopt, std::nullopt, std::nullopt, {"+1 555 999 9999"}, {}}});
    // This contact shares handle 1's number, but the first book wins and handle 1 stays
    // record:0:12; the contact still gets its own name entry as record:1:2.
    testing::write_address_book(dir / "second.abcddb", layout,
                                {ContactRow{2, "Other", "Ann", std::nullopt, {"5551234567"}, {}}});
    const auto source = load(db.path(), {dir / "first.abcddb", dir / "second.abcddb"});
    EXPECT_EQ(person_of(source, 1), "record:0:12");
    EXPECT_EQ(person_of(source, 2), "record:0:12");
    EXPECT_EQ(person_of(source, 3), "record:0:14");
    // Contact 13 has only an organization, so its name is the trimmed Acme Corp; contact 14 has no
    // name parts and gets no name entry.
    EXPECT_EQ(person_of(source, 4), "record:0:13");
    EXPECT_EQ(*source.names, (NameMap{{"record:0:12", "Ann Lee"}, {"record:0:13", "Acme Corp"}, {"record:1:2", "Other Ann"}}));
  }
}

TEST(LoadMessagesIndex, TheLowerOwnerOfOneAddressBookKeepsASharedNumber) {
  TempFolder dir;
  ChatDb db(dir / "chat.db");
  db.handle(1, "+15551234567");
  // Both contacts of one book hold the same number in different spellings; the lower record id,
  // 20, keeps it even though 30 comes first.
  testing::write_address_book(dir / "book.abcddb", AddressBookLayout::mac,
                              {ContactRow{30, "Later", {}, {}, {"+15551234567"}, {}},
                               ContactRow{20, "Earlier", {}, {}, {"555-123-4567"}, {}}});
  EXPECT_EQ(person_of(load(db.path(), {dir / "book.abcddb"}), 1), "record:0:20");
}

TEST(ContactDisplayName, JoinsTrimsAndFallsBack) {
  // Each row gives first, last and organization, then the expected display name.
  const struct {
    std::optional<std::string> first, last, organization, expected;
  } cases[] = {
      {"Ann", "Lee", "Acme", "Ann Lee"},
      {"Ann", std::nullopt, std::nullopt, "Ann"},
      {std::nullopt, "Lee", std::nullopt, "Lee"},
      {std::nullopt, std::nullopt, "  Acme  ", "Acme"},
      {" ", "", " Acme ", "Acme"},
      {std::nullopt, std::nullopt, "   ", std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  // First and last join with a space and outrank the organization; blank parts count as missing,
  // and when nothing is left the result is nullopt.
  for (const auto& c : cases)
    EXPECT_EQ(contact_display_name(c.first, c.last, c.organization), c.expected)
        << c.first.value_or("-") << "/" << c.last.value_or("-") << "/" << c.organization.value_or("-");
}

TEST(LoadMessagesIndex, FailsWholeOnAnyBadInput) {
  TempFolder dir;
  ChatDb good(dir / "chat.db");
  good.handle(1, "a@b.c");
  testing::write_database(dir / "no-tables.abcddb", "CREATE TABLE other(x);");
  ChatDb bad_style(dir / "bad-style.db");
  // The style is stored as text, which must fail the load with Database rather than be read as a
  // number.
  bad_style.sql().exec("INSERT INTO chat (ROWID, guid, style) VALUES (1, 'c', 'group');");
  ChatDb bad_join(dir / "bad-join.db");
  bad_join.chat(1, kOneToOne, {});
  bad_join.sql().exec("INSERT INTO chat_handle_join (chat_id, handle_id) VALUES (1, 'x');");
  ChatDb text_rowid(dir / "text-owner.db");
  // This book has the right tables, but its phone row names a text owner, which must fail the
  // load.
  testing::write_database(dir / "text-owner.abcddb",
                          "CREATE TABLE ZABCDRECORD (Z_PK, ZFIRSTNAME, ZLASTNAME, ZORGANIZATION);"
                          "CREATE TABLE ZABCDPHONENUMBER (Z_PK, ZOWNER, ZFULLNUMBER);"
                          "CREATE TABLE ZABCDEMAILADDRESS (Z_PK, ZOWNER, ZADDRESS);"
                          "INSERT INTO ZABCDPHONENUMBER VALUES (1, 'twelve', '+15551234567');");
  const struct {
    const char* name;
    fs::path db;
    std::vector<fs::path> books;
    IngestError::Kind kind;
  } cases[] = {
      {"missing Messages database", dir / "missing.db", {}, IngestError::Kind::NotFound},
      {"missing Address Book", dir / "chat.db", {dir / "missing.abcddb"}, IngestError::Kind::NotFound},
      {"Address Book without its tables", dir / "chat.db", {dir / "no-tables.abcddb"}, IngestError::Kind::Database},
      {"owner that is text", dir / "chat.db", {dir / "text-owner.abcddb"}, IngestError::Kind::Database},
      {"style that is text", dir / "bad-style.db", {}, IngestError::Kind::Database},
      {"handle id that is text", dir / "bad-join.db", {}, IngestError::Kind::Database},
  };
  // Every case must fail with its own kind, so no partial source comes back when one input is bad.
  for (const auto& c : cases) {
    const auto result = load_messages_index(c.db, c.books, "US");
    ASSERT_FALSE(result) << c.name;
    EXPECT_EQ(result.error().kind(), c.kind) << c.name << ": " << display_error_text(result.error());
  }
}

TEST(LoadMessagesIndex, OptionalTextColumnsOfOtherClassesCountAsAbsent) {
  TempFolder dir;
  // Columns without a declared type keep every storage class as inserted.
  testing::write_database(dir / "chat.db",
                          "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY, id);"
                          "CREATE TABLE chat (ROWID INTEGER PRIMARY KEY, style, display_name);"
                          "CREATE TABLE chat_handle_join (chat_id, handle_id);"
                          "INSERT INTO handle VALUES (1, 15551234567), (2, X'61FF40782E79'), (3, NULL), (4, 2.5);"
                          "INSERT INTO chat VALUES (1, 45, 3.5), (2, NULL, X'4869');");
  // Only text values count as text: an integer, null or real id gives an empty address and a real
  // display name gives nullopt, while a blob is read as text with invalid UTF-8 replaced by the
  // replacement character.
  const auto source = load(dir / "chat.db");
  EXPECT_EQ(source.handles->at(1).address, "");
  EXPECT_EQ(source.handles->at(2).address, "a\xEF\xBF\xBD@x.y");
  EXPECT_EQ(source.handles->at(3).address, "");
  EXPECT_EQ(source.handles->at(4).address, "");
  EXPECT_EQ(source.chats->at(1).display_name, std::nullopt);
  EXPECT_EQ(source.chats->at(2), (ChatEntry{0, "Hi", {}}));
}

class ResolveConversation : public ::testing::Test {
 protected:
  void SetUp() override {
    db_.handle(1, "+15551234567").handle(2, "ann@example.com").handle(3, "+15550000003").handle(4, "+15550000004");
    // Chat ids go in out of order so the contact's chats can be checked to come back sorted; chat
    // 8 has no member, and chat 9 names a handle that does not exist.
    db_.chat(10, kOneToOne, {2}).chat(5, kOneToOne, {1}).chat(6, kGroup, {1, 3}).chat(7, kGroup, {3, 4});
    db_.chat(8, kOneToOne, {}).chat(9, kOneToOne, {77});
    testing::write_address_book(dir_ / "book.abcddb", AddressBookLayout::mac,
                                {ContactRow{12, "Ann", {}, {}, {"+15551234567"}, {"ann@example.com"}}});
    // Contact 12 owns handles 1 and 2, so it stands for one-to-one chats 5 and 10; handles 3 and 4
    // have no contact and keep address keys.
    source_ = load(db_.path(), {dir_ / "book.abcddb"});
  }
  TempFolder dir_;
  ChatDb db_{dir_ / "chat.db"};
  MessagesSource source_;
};

TEST_F(ResolveConversation, ContactStandsForItsOneToOneChatsInIdOrder) {
  EXPECT_EQ(resolve_conversation_chats(source_, ConversationRef::of_contact("record:0:12")),
            (std::vector<std::int64_t>{5, 10}));
  // A chat reference resolves to that chat alone, even when it is a group.
  EXPECT_EQ(resolve_conversation_chats(source_, ConversationRef::of_chat(6)), std::vector<std::int64_t>{6});
}

// Negative ids are reported like any other unknown id, and a contact found only in group chats
// resolves to no chats.
TEST_F(ResolveConversation, ReferenceErrors) {
  const struct {
    ConversationRef ref;
    std::string text;
  } cases[] = {
      {ConversationRef::of_chat(99), "unknown chat 99"},
      {ConversationRef::of_chat(-5), "unknown chat -5"},
      {ConversationRef::of_contact("record:0:99"), "unknown contact"},
      {ConversationRef::of_contact("handle:tel:+15550000003"), "the conversation has no messages"},  // groups only
  };
  for (const auto& c : cases) {
    const auto result = resolve_conversation_chats(source_, c.ref);
    ASSERT_FALSE(result) << c.text;
    EXPECT_EQ(display_error_text(result.error()), c.text);
  }
}

// An address comes back for a one-to-one chat with a known handle or for a contact; groups, empty
// chats, unknown handles and unknown references give nullopt.
TEST_F(ResolveConversation, ConversationAddress) {
  const struct {
    ConversationRef ref;
    std::optional<std::string> address;
  } cases[] = {
      {ConversationRef::of_chat(5), "+15551234567"},
      {ConversationRef::of_chat(6), std::nullopt},   // a group
      {ConversationRef::of_chat(8), std::nullopt},   // no handle
      {ConversationRef::of_chat(9), std::nullopt},   // handle not in the table
      {ConversationRef::of_chat(99), std::nullopt},  // no such chat
      {ConversationRef::of_contact("record:0:12"), "+15551234567"},  // the smaller handle row id
      {ConversationRef::of_contact("record:0:99"), std::nullopt},
  };
  // A failing case prints its reference as JSON.
  for (const auto& c : cases) EXPECT_EQ(conversation_address(source_, c.ref), c.address) << json::to_json(c.ref);
}

}  // namespace
}  // namespace orvale::ingest
