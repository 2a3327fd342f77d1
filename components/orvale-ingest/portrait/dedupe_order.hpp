#pragma once
// The order in which the portrait's duplicate pass visits repeated texts, and the removal of the
// occurrences it marked. A message is named by (conversation index, message index) in the list of
// chosen conversations as it stood before any removal.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "orvale-ingest/model/conversation.hpp"

namespace orvale::ingest {

struct MessagePosition {
  std::uint64_t conversation = 0;
  std::uint64_t message = 0;
  bool operator==(const MessagePosition&) const = default;
};

struct MessagePositionHash {
  std::size_t operator()(const MessagePosition& p) const noexcept {
    return std::hash<std::uint64_t>{}(p.conversation * 0x9e3779b97f4a7c15ULL ^ p.message);
  }
};

using MarkedMessages = std::unordered_set<MessagePosition, MessagePositionHash>;

// True when `a` sorts strictly before `b`: journal occurrences first, documents last, every other
// source between; within a band the earlier `sent_at`, then the lower conversation index, then the
// lower message index. A strict total order for a stable sort of candidate positions.
bool dedupe_order(const std::vector<Conversation>& conversations, const MessagePosition& a,
                  const MessagePosition& b) noexcept;

// Sorts candidate positions with `dedupe_order`.
void sort_dedupe_candidates(const std::vector<Conversation>& conversations, std::vector<MessagePosition>& candidates);

// Removes from `conversation` (at `index` in the list) every message whose position is marked; the
// others keep their order.
void remove_marked_messages(Conversation& conversation, std::uint64_t index, const MarkedMessages& marked);

}  // namespace orvale::ingest
