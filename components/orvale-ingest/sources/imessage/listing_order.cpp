/*
 * Holds the comparators behind the sorts declared in listing_order.hpp. Contacts' statistics and
 * group chats are compared field by field; address-book contacts get a precomputed key whose
 * defaulted ordering does the work.
 */
#include "orvale-ingest/sources/imessage/listing_order.hpp"

#include "orvale-ingest/text/unicode.hpp"

namespace orvale::ingest {

std::strong_ordering compare_contact_stats(const ContactStatsKey& a, const ContactStatsKey& b) noexcept {
  // Swapping the operands makes the count descending: 12 messages sort before 5.
  if (const auto c = b.message_count <=> a.message_count; c != 0) return c;
  if (const auto c = order::descending_absent_last(a.latest_message_at, b.latest_message_at); c != 0) return c;
  return order::compare_bytes(a.contact_id, b.contact_id);
}

std::strong_ordering compare_group_chats(const GroupChatKey& a, const GroupChatKey& b) noexcept {
  if (const auto c = order::descending_absent_last(a.latest_message_at, b.latest_message_at); c != 0) return c;
  return a.chat_id <=> b.chat_id;
}

ContactKey contact_key(std::string_view id, const std::optional<std::string>& name) {
  // `unnamed` is false for named contacts, and false orders before true, so named contacts come
  // first. Unnamed contacts all have an empty lower name and fall through to the id.
  return {!name.has_value(), name ? unicode::to_lower(*name) : std::string(), std::string(id)};
}

}  // namespace orvale::ingest
