#include <gtest/gtest.h>

#include <vector>

#include "orvale-ingest/text/contact_names.hpp"

namespace orvale::ingest {
namespace {

TEST(LowestRankedContactName, SmallestNumberWins) {
  const std::vector<ContactAddress> contacts{
      {7, "Later", "+14155550100"}, {3, "Earlier", "+14155550100"}, {1, "Other", "anna@example.com"}};
  EXPECT_EQ(lowest_ranked_contact_name(contacts, "+14155550100"), "Earlier");
  const std::vector<ContactAddress> reversed(contacts.rbegin(), contacts.rend());
  EXPECT_EQ(lowest_ranked_contact_name(reversed, "+14155550100"), "Earlier");
  EXPECT_EQ(lowest_ranked_contact_name(contacts, "anna@example.com"), "Other");
  EXPECT_EQ(lowest_ranked_contact_name(contacts, "ANNA@example.com"), std::nullopt);
}

}  // namespace
}  // namespace orvale::ingest
