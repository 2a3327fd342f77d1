/*
 * Checks that other_participant_ids maps every participant except the user to an id through the
 * given function, keeping list order and duplicates. It also checks that
 * recording_conversation_positions returns the ascending positions of conversations whose source
 * is a recording, and that empty input gives empty output.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/request/participant_ids.hpp"

namespace orvale::ingest {
namespace {

// Only the user gets a handle, Handle::me().
Person person(bool self, std::optional<std::string> name) {
  Person p;
  p.is_self = self;
  p.handles = self ? std::vector<Handle>{Handle::me()} : std::vector<Handle>{};
  p.name = std::move(name);
  return p;
}

// Stands in for the request's participant id: "self" for the user, otherwise a key of the name.
std::string wire_id(const Person& p) { return p.is_self ? "self" : "name:" + p.name.value_or(""); }

using Ids = std::vector<std::string>;

TEST(OtherParticipantIds, EveryoneButTheUserInOrder) {
  struct Case { const char* name; std::vector<Person> people; Ids expected; };
  const Case cases[] = {
      {"self, Ann, Bob", {person(true, {}), person(false, "Ann"), person(false, "Bob")}, {"name:Ann", "name:Bob"}},
      {"only the self", {person(true, {})}, {}},
      {"equal ids stand twice", {person(false, "Ann"), person(true, {}), person(false, "Ann")}, {"name:Ann", "name:Ann"}},
      {"nobody", {}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(other_participant_ids(c.people, wire_id), c.expected) << c.name;
}

TEST(RecordingConversationPositions, AscendingPositionsOfRecordings) {
  std::vector<Conversation> list(4);
  list[1].source = SourceKind::recording;
  list[3].source = SourceKind::recording;
  list[2].source = SourceKind::journal;
  // Position 0 keeps the default source and position 2 is a journal, so only 1 and 3 count.
  EXPECT_EQ(recording_conversation_positions(list), (std::vector<std::uint64_t>{1, 3}));
  EXPECT_TRUE(recording_conversation_positions({}).empty());
}

}  // namespace
}  // namespace orvale::ingest
