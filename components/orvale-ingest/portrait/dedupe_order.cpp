/*
 * Ranks the duplicate pass's candidate positions and drops the messages it marked. `dedupe_order`
 * compares the source bands of the two positions' conversations, then the message times, then the
 * two indices. `sort_dedupe_candidates` stable-sorts with it. `remove_marked_messages` compacts
 * one conversation at a time, looking each message up by the index it held before any removal.
 */
#include "orvale-ingest/portrait/dedupe_order.hpp"

#include <algorithm>

namespace orvale::ingest {
namespace {

// Journal writing is the original of a repeated text, a document its latest copy.
int band(SourceKind source) noexcept {
  if (source == SourceKind::journal) return 0;
  if (source == SourceKind::document) return 2;
  return 1;
}

}  // namespace

bool dedupe_order(const std::vector<Conversation>& conversations, const MessagePosition& a,
                  const MessagePosition& b) noexcept {
  const Conversation& ca = conversations[a.conversation];
  const Conversation& cb = conversations[b.conversation];
  // Both positions must name existing messages in `conversations`. The bands are journal 0,
  // document 2 and every other source 1, so a journal copy sorts before an older chat copy.
  if (const int x = band(ca.source), y = band(cb.source); x != y) return x < y;
  const UtcSecond ta = ca.messages[a.message].sent_at;
  const UtcSecond tb = cb.messages[b.message].sent_at;
  if (ta != tb) return ta < tb;
  if (a.conversation != b.conversation) return a.conversation < b.conversation;
  return a.message < b.message;
}

void sort_dedupe_candidates(const std::vector<Conversation>& conversations, std::vector<MessagePosition>& candidates) {
  std::stable_sort(candidates.begin(), candidates.end(), [&conversations](const auto& a, const auto& b) {
    return dedupe_order(conversations, a, b);
  });
}

void remove_marked_messages(Conversation& conversation, std::uint64_t index, const MarkedMessages& marked) {
  if (marked.empty()) return;
  auto& messages = conversation.messages;
  std::size_t out = 0;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    // Messages only move into slots below `i`, so `messages[i]` is still the i-th original
    // message, and `{index, i}` names it as the marking pass did.
    if (marked.contains({index, i})) continue;
    if (out != i) messages[out] = std::move(messages[i]);
    ++out;
  }
  messages.erase(messages.begin() + static_cast<std::ptrdiff_t>(out), messages.end());
}

}  // namespace orvale::ingest
