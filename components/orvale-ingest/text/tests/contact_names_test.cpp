/*
 * Tests picking a contact name by address, and cleaning the list of names cut one per address.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/text/contact_names.hpp"

namespace orvale::ingest {
namespace {

TEST(LowestRankedContactName, SmallestNumberWins) {
  const std::vector<ContactAddress> contacts{
      {7, "Later", "+14155550100"}, {3, "Earlier", "+14155550100"}, {1, "Other", "anna@example.com"}};
  EXPECT_EQ(lowest_ranked_contact_name(contacts, "+14155550100"), "Earlier");
  const std::vector<ContactAddress> reversed(contacts.rbegin(), contacts.rend());
  // Reversing the rows shows that the smallest number wins, not the first row found.
  EXPECT_EQ(lowest_ranked_contact_name(reversed, "+14155550100"), "Earlier");
  EXPECT_EQ(lowest_ranked_contact_name(contacts, "anna@example.com"), "Other");
  // Addresses are compared byte for byte, so the upper-case variant matches nobody.
  EXPECT_EQ(lowest_ranked_contact_name(contacts, "ANNA@example.com"), std::nullopt);
}

// The names of a message with several addresses, once cut into one per address.
TEST(CleanContactNames, UnknownAndBlankNamesAreNone) {
  const std::vector<std::string_view> names{"(Unknown)", " \t\u3000", "Ann", "(unknown)", " Bo\r\n", "e\u0301"};
  const std::vector<std::optional<std::string>> cleaned{std::nullopt, std::nullopt, "Ann", "(unknown)", "Bo", "\u00E9"};
  // "(Unknown)" and a blank name become nothing, while "(unknown)" stays; the rest are trimmed and
  // put in NFC, so "e" followed by a combining acute becomes a single "é".
  EXPECT_EQ(clean_contact_names(names), cleaned);
}

}  // namespace
}  // namespace orvale::ingest
