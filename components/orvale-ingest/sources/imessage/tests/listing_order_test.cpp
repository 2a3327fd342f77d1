/*
 * Tests the sort helpers for listings, each of which takes a vector and a function mapping an
 * element to a key, then orders the elements by that key. The tests pin the tie-breaking rules:
 * missing dates go last and ids settle equal keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvale-ingest/sources/imessage/listing_order.hpp"

namespace orvale::ingest {
namespace {

// Element type for the contact stats sort; only the key function reads its fields.
struct Stat {
  std::string id;
  std::uint64_t count;
  std::optional<UtcSecond> latest;
};

std::vector<std::string> ids_of(const std::vector<Stat>& v) {
  std::vector<std::string> out;
  for (const auto& s : v) out.push_back(s.id);
  return out;
}

TEST(ContactStatsOrder, CountThenLatestThenId) {
  std::vector<Stat> v{{"b", 5, 100}, {"none", 5, std::nullopt}, {"a", 5, 100}, {"late", 5, 200},
                      {"big", 9, std::nullopt}, {"B", 5, 100}, {"small", 1, 999}};
  // Higher count first, then the later latest with no latest after any date, then id by bytes, so
  // upper-case B comes before a and b.
  sort_contact_stats(v, [](const Stat& s) { return ContactStatsKey{s.count, s.latest, s.id}; });
  EXPECT_EQ(ids_of(v), (std::vector<std::string>{"big", "late", "B", "a", "b", "none", "small"}));
}

TEST(GroupChatOrder, LatestFirstChatsWithoutMessagesLastThenId) {
  struct Chat { std::int64_t id; std::optional<UtcSecond> latest; };
  std::vector<Chat> v{{7, std::nullopt}, {3, 50}, {2, 50}, {9, 80}, {1, std::nullopt}};
  // Latest first, chats without a date after all dated ones, and ties by ascending id, as 2 before
  // 3 and 1 before 7.
  sort_group_chats(v, [](const Chat& c) { return GroupChatKey{c.latest, c.id}; });
  std::vector<std::int64_t> ids;
  for (const auto& c : v) ids.push_back(c.id);
  EXPECT_EQ(ids, (std::vector<std::int64_t>{9, 2, 3, 1, 7}));
}

TEST(ContactOrder, NamedFirstByLowerCasedNameThenId) {
  struct Contact { std::string id; std::optional<std::string> name; };
  std::vector<Contact> v{{"0", std::nullopt}, {"z", "anna"}, {"y", "Anna"}, {"x", "Émile"},
                         {"w", "bob"},        {"a", std::nullopt}, {"v", "ÉMILE"}, {"u", "Zoë"}};
  // calls counts how often the name function runs.
  int calls = 0;
  sort_contacts(
      v, [](const Contact& c) -> const std::string& { return c.id; },
      [&calls](const Contact& c) -> const std::optional<std::string>& {
        ++calls;
        return c.name;
      });
  std::vector<std::string> ids;
  for (const auto& c : v) ids.push_back(c.id);
  // anna and Anna share a key and go by id; é sorts after z by bytes; unnamed contacts last by id.
  EXPECT_EQ(ids, (std::vector<std::string>{"y", "z", "w", "u", "v", "x", "0", "a"}));
  EXPECT_EQ(calls, 8);  // one key per contact
}

TEST(BackupOrder, LatestDateFirstUndatedLast) {
  struct Backup { std::string name; std::optional<UtcSecond> date; };
  std::vector<Backup> v{{"jan", 1704153600}, {"undated1", std::nullopt}, {"mar", 1709510400}, {"undated2", std::nullopt},
                        {"jan-again", 1704153600}};
  // The key is only the date, so the order asserted for equal dates, jan before jan-again and
  // undated1 before undated2, is the input order.
  sort_backups(v, [](const Backup& b) { return b.date; });
  std::vector<std::string> names;
  for (const auto& b : v) names.push_back(b.name);
  EXPECT_EQ(names, (std::vector<std::string>{"mar", "jan", "jan-again", "undated1", "undated2"}));
}

}  // namespace
}  // namespace orvale::ingest
