#pragma once
// The orders of the Messages statistics, the address book and the iPhone backups.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/model/message.hpp"
#include "orvale-ingest/order/compare.hpp"

namespace orvale::ingest {

// Per-contact statistics: most messages first, then the latest message latest first (none last),
// then the contact id in byte order.
struct ContactStatsKey {
  std::uint64_t message_count = 0;
  std::optional<UtcSecond> latest_message_at;
  std::string_view contact_id;
};
std::strong_ordering compare_contact_stats(const ContactStatsKey& a, const ContactStatsKey& b) noexcept;
template <class T, class KeyOf> void sort_contact_stats(std::vector<T>& stats, KeyOf&& key_of) {
  order::stable_sort_by(stats, key_of, compare_contact_stats);
}

// Group chats: the latest message latest first (a chat without messages last), then the chat id.
struct GroupChatKey {
  std::optional<UtcSecond> latest_message_at;
  std::int64_t chat_id = 0;
};
std::strong_ordering compare_group_chats(const GroupChatKey& a, const GroupChatKey& b) noexcept;
template <class T, class KeyOf> void sort_group_chats(std::vector<T>& chats, KeyOf&& key_of) {
  order::stable_sort_by(chats, key_of, compare_group_chats);
}

// Address-book contacts: named ones first, then by the lower-cased name, then by id; the keys are
// made once per contact. `id_of(c)` gives a text, `name_of(c)` an optional text.
struct ContactKey {
  bool unnamed = false;
  std::string lower_name;
  std::string id;
  auto operator<=>(const ContactKey&) const = default;
};
ContactKey contact_key(std::string_view id, const std::optional<std::string>& name);
template <class T, class IdOf, class NameOf> void sort_contacts(std::vector<T>& contacts, IdOf&& id_of, NameOf&& name_of) {
  order::stable_sort_by_key(contacts, [&](const T& c) { return contact_key(id_of(c), name_of(c)); });
}

// iPhone backups: the latest backup date first, backups without one last; otherwise in the order
// found. The first of the sorted list is the one read. `date_of(b)` gives an optional `UtcSecond`.
template <class T, class DateOf> void sort_backups(std::vector<T>& backups, DateOf&& date_of) {
  order::stable_sort_by_key(backups, [&](const T& b) { return order::DescAbsentLast<UtcSecond>{date_of(b)}; });
}

}  // namespace orvale::ingest
