/*
 * Checks that filtering keeps only messages with text from a sender inside the participant range,
 * in order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "orvale-ingest/search/searchable_messages.hpp"

namespace orvale::ingest {
namespace {

TEST(SearchableMessages, KeepsMessagesWithATextFromAParticipant) {
  std::vector<Message> messages(4);
  messages[0].text = "hi";
  messages[0].sender = 0;
  messages[1].text = "";
  messages[1].sender = 1;
  messages[2].text = "from someone outside the view";
  messages[2].sender = 2;
  messages[3].text = "yes";
  messages[3].sender = 1;
  // With two participants, message 1 goes for its empty text and message 2 because sender 2 is not
  // below 2, leaving "hi" and "yes".
  searchable_messages(messages, 2);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "hi");
  EXPECT_EQ(messages[1].text, "yes");
}

}  // namespace
}  // namespace orvale::ingest
