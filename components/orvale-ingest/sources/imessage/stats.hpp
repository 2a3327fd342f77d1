#pragma once
// The overview of a whole Messages database: totals and months, the people with the most messages,
// word counts per person, the people with their addresses, and the group chats. Each operation reads
// the database with one or two grouped statements and adds up in hash maps; rows naming chats or
// handles the index does not know are skipped.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "orvale-ingest/error/ingest_result.hpp"
#include "orvale-ingest/model/message.hpp"
#include "orvale-ingest/sources/imessage/messages_source.hpp"

namespace orvale::ingest {

// One group of the per-chat sender statement: a chat, a sender and a direction.
struct ChatSenderCount {
  std::int64_t chat_id = 0;
  std::int64_t handle_id = 0;  // 0 when NULL
  bool from_me = false;
  std::uint64_t message_count = 0;
  UtcSecond last_message_at = 0;  // a NULL latest date counts as the Messages epoch
  bool operator==(const ChatSenderCount&) const = default;
};

struct ContactCount {
  std::string id = {};  // the person key
  std::optional<std::string> name = {};
  std::uint64_t message_count = 0;  // sent + received
  std::uint64_t sent_count = 0;
  std::uint64_t received_count = 0;
  UtcSecond last_message_at = 0;
  bool operator==(const ContactCount&) const = default;
};

struct WordTotals {
  std::uint64_t word_count = 0;
  std::uint64_t text_message_count = 0;
  std::uint64_t long_message_count = 0;  // more than 49 words
  bool operator==(const WordTotals&) const = default;
};

struct ContactWordStats {
  std::string id = {};
  std::uint64_t message_count = 0;
  std::uint64_t word_count = 0;
  std::uint64_t text_message_count = 0;
  std::uint64_t long_message_count = 0;
  bool operator==(const ContactWordStats&) const = default;
};

struct GroupChatCount {
  std::int64_t chat_id = 0;
  std::optional<std::string> name = {};
  std::uint64_t member_count = 0;
  std::uint64_t message_count = 0;
  std::optional<UtcSecond> last_message_at = {};  // absent when the chat has no counted message
  bool operator==(const GroupChatCount&) const = default;
};

struct MonthCount {
  std::string month = {};  // "YYYY-MM", in UTC
  std::uint64_t message_count = 0;
  bool operator==(const MonthCount&) const = default;
};

struct DashboardStats {
  std::uint64_t total_messages = 0;
  std::uint64_t sent_messages = 0;
  std::uint64_t received_messages = 0;
  std::uint64_t contact_count = 0;
  std::uint64_t group_chat_count = 0;
  std::optional<UtcSecond> first_message_at = {};
  std::optional<UtcSecond> last_message_at = {};
  std::vector<MonthCount> messages_by_month = {};
  std::vector<ContactCount> top_contacts = {};
  bool operator==(const DashboardStats&) const = default;
};

struct ContactEntry {
  std::string id = {};
  std::optional<std::string> name = {};
  std::vector<std::string> handles = {};  // distinct addresses, ascending by bytes
  bool operator==(const ContactEntry&) const = default;
};

IngestResult<DashboardStats> messages_dashboard(const MessagesSource& source, std::size_t limit);
IngestResult<std::vector<ContactCount>> messages_top_contacts(const MessagesSource& source, std::size_t limit,
                                                              bool exclude_group_chats);
IngestResult<std::vector<ContactWordStats>> messages_contact_stats(const MessagesSource& source);
std::vector<ContactEntry> messages_contact_list(const MessagesSource& source);
IngestResult<std::vector<GroupChatCount>> messages_group_chats(const MessagesSource& source);

// The building blocks.

// The plain messages grouped by chat, sender and direction.
IngestResult<std::vector<ChatSenderCount>> chat_sender_counts(const MessagesSource& source);

// Adds the groups up per person: one-to-one chats for every person of the chat, group chats (unless
// left out) for the sender alone and never for the user's own messages. Most messages first, then
// the latest message, then the person key; the first `limit` when one is given.
std::vector<ContactCount> tally_contacts(const MessagesSource& source, const std::vector<ChatSenderCount>& rows,
                                         std::optional<std::size_t> limit, bool exclude_group_chats);

// Every group chat of the index, with or without messages; the latest message first, chats without
// one last, then by chat id.
std::vector<GroupChatCount> tally_group_chats(const MessagesSource& source, const std::vector<ChatSenderCount>& rows);

// The words of every plain message with text, added up per person of the one-to-one chats (both
// sides of the chat count for the person).
IngestResult<std::unordered_map<std::string, WordTotals>> messages_word_totals(const MessagesSource& source);

}  // namespace orvale::ingest
