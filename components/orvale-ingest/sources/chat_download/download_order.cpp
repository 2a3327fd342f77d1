/*
 * Orders download conversations by last message time, latest first, and breaks ties by comparing
 * names byte by byte.
 */
#include "orvale-ingest/sources/chat_download/download_order.hpp"

namespace orvale::ingest {

std::strong_ordering compare_download_conversations(const DownloadConversationKey& a,
                                                    const DownloadConversationKey& b) noexcept {
  // The operands are swapped so that a later time compares as less and sorts first.
  if (const auto c = b.last_message_at <=> a.last_message_at; c != 0) return c;
  return order::compare_bytes(a.name, b.name);
}

}  // namespace orvale::ingest
