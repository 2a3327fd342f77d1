#pragma once
// Who a conversation is held with, as the request assembly compares conversations.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "orvale-ingest/model/conversation.hpp"

namespace orvale::ingest {

// The ids of the participants other than the user, in participant order; an id two participants
// share stands twice. `wire_id(person)` gives a participant's id in the request (the caller binds
// the phone region).
template <class WireId> std::vector<std::string> other_participant_ids(std::span<const Person> participants, WireId&& wire_id) {
  std::vector<std::string> ids;
  for (const Person& p : participants) {
    if (!p.is_self) ids.push_back(wire_id(p));
  }
  return ids;
}

// The positions of the recording conversations in the list, ascending.
std::vector<std::uint64_t> recording_conversation_positions(const std::vector<Conversation>& conversations);

}  // namespace orvale::ingest
