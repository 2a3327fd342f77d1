#pragma once
// The participant-id sets the request's people selection is built from. Each conversation comes
// with its request participant ids, parallel to its participants; only the positions both lists
// have are read, and a conversation without an id list has no ids.
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "orvale-ingest/model/conversation.hpp"

namespace orvale::ingest {

using ParticipantIdSet = std::unordered_set<std::string>;

// The ids of the persons that are neither the user nor context, across every conversation that is
// not a recording.
ParticipantIdSet collect_other_participants(std::span<const Conversation> conversations,
                                            std::span<const std::vector<std::string>> ids);

// Per conversation, in order, the ids of its persons marked as context (the user included when so
// marked); recordings too.
std::vector<ParticipantIdSet> context_participants_by_conversation(std::span<const Conversation> conversations,
                                                                   std::span<const std::vector<std::string>> ids);

// Adds to `context` every id of `others` that `selected` lacks.
void add_unselected_to_context(const ParticipantIdSet& others, const ParticipantIdSet& selected,
                               ParticipantIdSet& context);

}  // namespace orvale::ingest
