/*
 * Builds the id sets behind the people selection from conversations and their parallel id lists.
 * collect_other_participants gathers the other non-context persons outside recordings,
 * context_participants_by_conversation gathers context-marked persons per conversation, and
 * add_unselected_to_context puts unselected others into a context set. add_ids is the shared
 * reader that pairs participants with ids by position.
 */
#include "orvale-ingest/request/people_sets.hpp"

#include <algorithm>

namespace orvale::ingest {
namespace {

template <class Keep>
void add_ids(const Conversation& conversation, std::span<const std::vector<std::string>> ids, std::size_t index,
             Keep&& keep, ParticipantIdSet& out) {
  if (index >= ids.size()) return;
  const auto& list = ids[index];
  // Only positions both lists have are read: 3 participants with 2 ids read the first two, and an
  // id two participants share lands once in the set.
  const std::size_t n = std::min(conversation.participants.size(), list.size());
  for (std::size_t k = 0; k < n; ++k) {
    if (keep(conversation.participants[k])) out.insert(list[k]);
  }
}

}  // namespace

ParticipantIdSet collect_other_participants(std::span<const Conversation> conversations,
                                            std::span<const std::vector<std::string>> ids) {
  ParticipantIdSet others;
  for (std::size_t i = 0; i < conversations.size(); ++i) {
    // Recordings add nothing here, though they still get a context set below.
    if (conversations[i].source == SourceKind::recording) continue;
    add_ids(conversations[i], ids, i, [](const Person& p) { return !p.is_self && !p.context; }, others);
  }
  return others;
}

std::vector<ParticipantIdSet> context_participants_by_conversation(std::span<const Conversation> conversations,
                                                                   std::span<const std::vector<std::string>> ids) {
  std::vector<ParticipantIdSet> sets(conversations.size());
  for (std::size_t i = 0; i < conversations.size(); ++i) {
    add_ids(conversations[i], ids, i, [](const Person& p) { return p.context; }, sets[i]);
  }
  return sets;
}

void add_unselected_to_context(const ParticipantIdSet& others, const ParticipantIdSet& selected,
                               ParticipantIdSet& context) {
  // Ids already in `context` stay, and selected ids are never added.
  for (const std::string& id : others) {
    if (!selected.contains(id)) context.insert(id);
  }
}

}  // namespace orvale::ingest
