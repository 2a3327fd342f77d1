#pragma once
// The orders a chat download is put in once its service's reader has read it.
#include <cstdint>
#include <string_view>
#include <vector>

#include "orvale-ingest/model/message.hpp"
#include "orvale-ingest/order/compare.hpp"

namespace orvale::ingest {

// The messages of one conversation by time, ascending; equal times keep the reader's order.
// `time_of(message)` gives its `UtcSecond`.
template <class T, class TimeOf> void sort_download_messages(std::vector<T>& messages, TimeOf&& time_of) {
  order::stable_sort_by_key(messages, time_of);
}

// The sender names of a conversation, and the people of a download, with the messages they sent
// (unsent ones not counted): most messages first, then by name. `key_of(x)` gives its `NameCount`.
template <class T, class KeyOf> void sort_by_messages_sent(std::vector<T>& items, KeyOf&& key_of) {
  order::stable_sort_by(items, key_of, order::compare_name_counts);
}

// A conversation of a download by the time of its last message (after its messages are sorted),
// latest first, then by name; equal keys keep the reader's order.
struct DownloadConversationKey {
  UtcSecond last_message_at = 0;
  std::string_view name;
};
std::strong_ordering compare_download_conversations(const DownloadConversationKey& a,
                                                    const DownloadConversationKey& b) noexcept;
template <class T, class KeyOf> void sort_download_conversations(std::vector<T>& conversations, KeyOf&& key_of) {
  order::stable_sort_by(conversations, key_of, compare_download_conversations);
}

}  // namespace orvale::ingest
