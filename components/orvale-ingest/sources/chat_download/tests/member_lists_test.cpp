/*
 * Tests the helpers that pull member ids out of JSON arrays, filter them against a set, split
 * conversation ids, and gather every name seen in a list of threads into a NameTable.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/sources/chat_download/member_lists.hpp"

namespace orvale::ingest {
namespace {

using Texts = std::vector<std::string>;

TEST(StringElements, KeepsOnlyStringsInOrder) {
  const auto array = json::parse_json_value_text(R"(["U1", 5, null, "U2", ["U3"], {"id":"U4"}, true, ""])");
  // Numbers, null, nested arrays, objects and booleans are skipped rather than stringified, and
  // the empty string is kept. Input that is not an array yields nothing.
  EXPECT_EQ(string_elements(*array), (Texts{"U1", "U2", ""}));
  EXPECT_TRUE(string_elements(*json::parse_json_value_text(R"({"members":["U1"]})")).empty());
  EXPECT_TRUE(string_elements(*json::parse_json_value_text("[]")).empty());
}

TEST(RemoveTextsInSet, DropsExactMatchesKeepingOrder) {
  const std::unordered_set<std::string> bots = {"B1", "USLACKBOT"};
  // Matching is exact: "b1" and "USLACKBOT " with a trailing space survive, and duplicates of a
  // removed text all go.
  EXPECT_EQ(remove_texts_in_set({"U1", "B1", "U2", "B1", "b1", "USLACKBOT ", ""}, bots),
            (Texts{"U1", "U2", "b1", "USLACKBOT ", ""}));
  EXPECT_EQ(remove_texts_in_set({"U2", "U1"}, {}), (Texts{"U2", "U1"}));
  EXPECT_TRUE(remove_texts_in_set({}, bots).empty());
}

TEST(ConversationIdParticipants, SplitsAtDashesWithoutEmptyPieces) {
  struct Case { std::string_view id; Texts expected; };
  const Case cases[] = {
      {"12-34", {"12", "34"}}, {"12--34-", {"12", "34"}}, {"1234", {"1234"}}, {"-", {}}, {"", {}}, {"-a-b-c", {"a", "b", "c"}},
  };
  for (const auto& c : cases) EXPECT_EQ(conversation_id_participants(c.id), c.expected) << c.id;
}

struct Thread {
  Texts participants;
  Texts senders;
};

TEST(CollectThreadNames, EachNameOnceInByteOrder) {
  const std::vector<Thread> threads = {
      {{"Ann", "Bob"}, {"Bob", "Cy", "Bob"}},
      {{"Ann", "ann"}, {"Émile", "Zoe"}},
      {{}, {}},
  };
  // Participants and senders of every thread are merged into one table mapping each name to
  // itself. The table iterates in byte order, so "Zoe" comes before "ann", and "Émile", whose
  // first byte is above ASCII, comes last.
  const NameTable table = collect_thread_names(
      threads, [](const Thread& t) -> const Texts& { return t.participants; },
      [](const Thread& t) -> const Texts& { return t.senders; });
  Texts keys;
  for (const auto& [key, value] : table) {
    EXPECT_EQ(key, value);
    keys.push_back(key);
  }
  EXPECT_EQ(keys, (Texts{"Ann", "Bob", "Cy", "Zoe", "ann", "Émile"}));
}

}  // namespace
}  // namespace orvale::ingest
