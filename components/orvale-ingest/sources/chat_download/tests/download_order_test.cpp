#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvale-ingest/sources/chat_download/download_order.hpp"

namespace orvale::ingest {
namespace {

struct Msg {
  std::string id;
  UtcSecond at;
  std::string sender;
  bool unsent = false;
};

struct Conv {
  std::string name;
  std::vector<Msg> messages;
};

TEST(DownloadOrder, MessagesByTimeKeepingReaderOrder) {
  std::vector<Msg> v{{"a", 3, "x"}, {"b", 1, "x"}, {"c", 3, "x"}, {"d", 2, "x"}};
  sort_download_messages(v, [](const Msg& m) { return m.at; });
  std::string order;
  for (const auto& m : v) order += m.id;
  EXPECT_EQ(order, "bdac");
}

TEST(DownloadOrder, SendersByMessagesSentWithoutUnsentOnes) {
  const std::vector<Msg> messages{{"1", 1, "ann"}, {"2", 2, "bob", true}, {"3", 3, "bob"},
                                  {"4", 4, "bob"}, {"5", 5, "ann"}, {"6", 6, "cy", true}};
  // bob sent three, one of them unsent: 2, as many as ann; cy stands only in the participant list.
  std::vector<std::pair<std::string, std::uint64_t>> senders{{"cy", 0}, {"bob", 0}, {"ann", 0}};
  for (auto& [name, count] : senders) {
    for (const auto& m : messages) count += (m.sender == name && !m.unsent) ? 1 : 0;
  }
  sort_by_messages_sent(senders, [](const auto& s) { return order::NameCount{s.first, s.second}; });
  EXPECT_EQ(senders, (std::vector<std::pair<std::string, std::uint64_t>>{{"ann", 2}, {"bob", 2}, {"cy", 0}}));
}

TEST(DownloadOrder, ConversationsByLastMessageThenName) {
  std::vector<Conv> v{{"beta", {{"1", 5, "x"}}},
                      {"alpha", {{"2", 1, "x"}, {"3", 9, "x"}}},
                      {"Beta", {{"4", 5, "x"}}},
                      {"beta", {{"5", 5, "y"}}},
                      {"gamma", {{"6", 7, "x"}}}};
  sort_download_conversations(v, [](const Conv& c) {
    return DownloadConversationKey{c.messages.back().at, c.name};
  });
  std::vector<std::string> names;
  for (const auto& c : v) names.push_back(c.name + ":" + c.messages.back().id);
  // Same last time: by name, upper case before the same name in lower case; equal keys keep their order.
  EXPECT_EQ(names, (std::vector<std::string>{"alpha:3", "gamma:6", "Beta:4", "beta:1", "beta:5"}));
}

}  // namespace
}  // namespace orvale::ingest
