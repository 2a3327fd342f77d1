/*
 * Computes per-contact and per-group statistics over a whole Messages database. chat_sender_counts
 * groups plain messages by chat, handle and direction in one query; tally_contacts and
 * tally_group_chats fold those rows through the shared chat and handle maps into person or chat
 * totals. messages_word_totals reads each plain message's text, falling back to the decoded
 * attributed body, and credits the words to the people of one-to-one chats. The public entry
 * points combine these passes, each rereading the database.
 */
#include "orvale-ingest/sources/imessage/stats.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "orvale-ingest/sources/imessage/apple_time.hpp"
#include "orvale-ingest/sources/imessage/listing_order.hpp"
#include "orvale-ingest/sources/imessage/statements.hpp"
#include "orvale-ingest/sources/imessage/typedstream.hpp"
#include "orvale-ingest/text/normalize.hpp"
#include "orvale-ingest/text/unicode.hpp"
#include "orvale-ingest/text/word_count.hpp"

namespace orvale::ingest {
namespace {

// With 49, a message of 50 words counts as long and one of exactly 49 does not.
constexpr std::uint64_t kLongMessageWords = 49;  // a message of more words is long

// Groups by chat, handle and direction; through the join, a message in several chats is counted
// once per chat.
std::string sender_statement() {
  std::string sql = "SELECT cmj.chat_id, COALESCE(m.handle_id, 0), COALESCE(m.is_from_me, 0), COUNT(*), MAX(m.date)\n";
  sql += "FROM message m CROSS JOIN chat_message_join cmj ON cmj.message_id = m.ROWID\n";
  sql += "WHERE ";
  sql += kPlainMessageFilter;
  sql += "\nGROUP BY 1, 2, 3";
  return sql;
}

class SenderRow {
 public:
  explicit SenderRow(const sqlite::Row& row) noexcept : row_(row) {}
  // Reads the columns in order and stops at the first error; a group whose dates are all NULL is
  // converted from 0.
  sqlite::Result<ChatSenderCount> read() const {
    auto chat = row_.integer(kChat);
    if (!chat) return std::unexpected(chat.error());
    auto handle = row_.integer(kHandle);
    if (!handle) return std::unexpected(handle.error());
    auto from_me = row_.flag(kFromMe);
    if (!from_me) return std::unexpected(from_me.error());
    auto count = row_.integer(kCount);
    if (!count) return std::unexpected(count.error());
    auto latest = row_.nullable_integer(kLatest);
    if (!latest) return std::unexpected(latest.error());
    return ChatSenderCount{*chat, *handle, *from_me, static_cast<std::uint64_t>(*count),
                           apple_time_to_unix(latest->value_or(0))};
  }

 private:
  enum Column { kChat, kHandle, kFromMe, kCount, kLatest };
  const sqlite::Row& row_;
};

// No grouping here: each plain message joined to a chat is one row, read once per chat it belongs
// to.
std::string word_statement() {
  std::string sql = "SELECT cmj.chat_id, m.text, m.attributedBody\n";
  sql += "FROM message m CROSS JOIN chat_message_join cmj ON cmj.message_id = m.ROWID\n";
  sql += "WHERE ";
  sql += kPlainMessageFilter;
  return sql;
}

class WordRow {
 public:
  explicit WordRow(const sqlite::Row& row) noexcept : row_(row) {}
  sqlite::Result<std::int64_t> chat_id() const { return row_.integer(kChat); }
  std::optional<std::string_view> text() const { return row_.optional_bytes(kText); }
  std::optional<std::string_view> body() const { return row_.optional_bytes(kBody); }

 private:
  enum Column { kChat, kText, kBody };
  const sqlite::Row& row_;
};

// The distinct person keys of a chat's handles that the index knows, in handle order.
void chat_people(const MessagesSource& source, const ChatEntry& chat, std::vector<const std::string*>& people) {
  // Clears the output first so callers can reuse one buffer across chats; the pointers point into
  // the shared handle map rather than copying keys.
  people.clear();
  for (const auto id : chat.handle_ids) {
    const auto handle = source.handles->find(id);
    if (handle == source.handles->end()) continue;
    const std::string* key = &handle->second.person;
    if (std::none_of(people.begin(), people.end(), [&](const std::string* p) { return *p == *key; })) people.push_back(key);
  }
}

struct Tally {
  std::uint64_t sent = 0;
  std::uint64_t received = 0;
  std::optional<UtcSecond> latest;
  // received_by_person picks which counter grows; latest keeps the largest timestamp seen,
  // starting from the first row.
  void add(const ChatSenderCount& row, bool received_by_person) {
    (received_by_person ? received : sent) += row.message_count;
    if (!latest || row.last_message_at > *latest) latest = row.last_message_at;
  }
};

std::optional<std::string> name_of(const MessagesSource& source, const std::string& person) {
  if (const auto it = source.names->find(person); it != source.names->end()) return it->second;
  return std::nullopt;
}

}  // namespace

// One grouped query; SenderRow turns each row into a ChatSenderCount, and a failing row fails the
// whole read.
IngestResult<std::vector<ChatSenderCount>> chat_sender_counts(const MessagesSource& source) {
  return sqlite::read_rows(source.connection.get(), sender_statement(), [](const sqlite::Row& row) { return SenderRow(row).read(); });
}

std::vector<ContactCount> tally_contacts(const MessagesSource& source, const std::vector<ChatSenderCount>& rows,
                                         std::optional<std::size_t> limit, bool exclude_group_chats) {
  std::unordered_map<std::string, Tally> people;
  std::vector<const std::string*> members;
  for (const auto& row : rows) {
    const auto chat = source.chats->find(row.chat_id);
    if (chat == source.chats->end()) continue;
    // In a one-to-one chat each known person of the chat gets the row: messages not from me count
    // as received from them, mine as sent to them.
    if (chat->second.style == ChatEntry::kOneToOne) {
      chat_people(source, chat->second, members);
      for (const auto* person : members) people[*person].add(row, !row.from_me);
    } else if (chat->second.style == ChatEntry::kGroup) {
      // Group chats credit only the sender of received messages; the user's own group messages go
      // to nobody, and chats of other styles are ignored.
      if (exclude_group_chats || row.from_me) continue;
      const auto handle = source.handles->find(row.handle_id);
      if (handle == source.handles->end()) continue;
      people[handle->second.person].add(row, true);
    }
  }
  std::vector<ContactCount> counts;
  counts.reserve(people.size());
  for (auto& [person, tally] : people) {
    counts.push_back(ContactCount{person, name_of(source, person), tally.sent + tally.received, tally.sent,
                                  tally.received, tally.latest.value_or(0)});
  }
  // The key is message count, latest time, then id; the order it gives comes from
  // sort_contact_stats.
  sort_contact_stats(counts, [](const ContactCount& c) {
    return ContactStatsKey{c.message_count, c.last_message_at, c.id};
  });
  // The limit is applied after sorting, so it keeps the first entries of that order.
  if (limit && counts.size() > *limit) counts.resize(*limit);
  return counts;
}

std::vector<GroupChatCount> tally_group_chats(const MessagesSource& source, const std::vector<ChatSenderCount>& rows) {
  // Each row counts here, whatever the chat style, but only group chats are read out below.
  std::unordered_map<std::int64_t, Tally> per_chat;
  for (const auto& row : rows) per_chat[row.chat_id].add(row, !row.from_me);
  std::vector<GroupChatCount> groups;
  // Walks the chat index, so a group with no plain messages still appears with zero messages and
  // no latest time.
  for (const auto& [id, chat] : *source.chats) {
    if (chat.style != ChatEntry::kGroup) continue;
    GroupChatCount group{id, chat.display_name, chat.handle_ids.size(), 0, std::nullopt};
    if (const auto it = per_chat.find(id); it != per_chat.end()) {
      group.message_count = it->second.sent + it->second.received;
      group.last_message_at = it->second.latest;
    }
    groups.push_back(std::move(group));
  }
  sort_group_chats(groups, [](const GroupChatCount& g) { return GroupChatKey{g.last_message_at, g.chat_id}; });
  return groups;
}

IngestResult<std::unordered_map<std::string, WordTotals>> messages_word_totals(const MessagesSource& source) {
  auto stmt = sqlite::Statement::prepare(source.connection.get(), word_statement());
  if (!stmt) return std::unexpected(stmt.error());
  std::unordered_map<std::int64_t, WordTotals> per_chat;
  // Declared outside the lambda so text may view into the decoded body until the row is counted.
  std::optional<std::string> decoded;
  auto read = sqlite::for_each_row(*stmt, [&](const sqlite::Row& raw) -> IngestResult<void> {
    const WordRow row(raw);
    auto chat = row.chat_id();
    if (!chat) return std::unexpected(chat.error());
    std::string_view text;
    // A non-empty text column wins; otherwise the attributed body is decoded, and a body that does
    // not decode leaves the row uncounted.
    if (const auto column = row.text(); column && !column->empty()) {
      text = *column;
    } else if (const auto body = row.body()) {
      decoded = attributed_body_text(*body);
      if (decoded) text = *decoded;
    }
    if (text.empty()) return {};
    // Normalizes then trims, so a message of only whitespace adds nothing, not even to the message
    // count.
    const std::string normalized = normalize_text(text);
    const std::string_view clean = unicode::trim(normalized);
    if (clean.empty()) return {};
    const std::uint64_t words = count_text_words(clean);
    auto& totals = per_chat[*chat];
    totals.word_count += words;
    ++totals.text_message_count;
    if (words > kLongMessageWords) ++totals.long_message_count;
    return {};
  });
  if (!read) return std::unexpected(read.error());

  std::unordered_map<std::string, WordTotals> people;
  std::vector<const std::string*> members;
  // Per-chat totals are summed into the people of one-to-one chats only; words of group chats are
  // dropped here.
  for (const auto& [id, totals] : per_chat) {
    const auto chat = source.chats->find(id);
    if (chat == source.chats->end() || chat->second.style != ChatEntry::kOneToOne) continue;
    chat_people(source, chat->second, members);
    for (const auto* person : members) {
      auto& sum = people[*person];
      sum.word_count += totals.word_count;
      sum.text_message_count += totals.text_message_count;
      sum.long_message_count += totals.long_message_count;
    }
  }
  return people;
}

IngestResult<std::vector<ContactWordStats>> messages_contact_stats(const MessagesSource& source) {
  auto words = messages_word_totals(source);
  if (!words) return std::unexpected(words.error());
  auto rows = chat_sender_counts(source);
  if (!rows) return std::unexpected(rows.error());
  std::vector<ContactWordStats> stats;
  // Group chats are excluded so message_count matches the one-to-one scope of the word totals; a
  // contact without text keeps zero word totals.
  for (const auto& contact : tally_contacts(source, *rows, std::nullopt, true)) {
    WordTotals totals;
    if (const auto it = words->find(contact.id); it != words->end()) totals = it->second;
    stats.push_back(ContactWordStats{contact.id, contact.message_count, totals.word_count, totals.text_message_count,
                                     totals.long_message_count});
  }
  return stats;
}

std::vector<ContactEntry> messages_contact_list(const MessagesSource& source) {
  std::unordered_map<std::string, std::set<std::string>> addresses;
  // The set makes each person's addresses unique and sorted; an empty address is kept like any
  // other.
  for (const auto& [id, handle] : *source.handles) addresses[handle.person].insert(handle.address);
  std::vector<ContactEntry> entries;
  entries.reserve(addresses.size());
  for (auto& [person, set] : addresses) {
    entries.push_back(ContactEntry{person, name_of(source, person), std::vector<std::string>(set.begin(), set.end())});
  }
  sort_contacts(entries, [](const ContactEntry& e) -> const std::string& { return e.id; },
                [](const ContactEntry& e) -> const std::optional<std::string>& { return e.name; });
  return entries;
}

IngestResult<std::vector<GroupChatCount>> messages_group_chats(const MessagesSource& source) {
  auto rows = chat_sender_counts(source);
  if (!rows) return std::unexpected(rows.error());
  return tally_group_chats(source, *rows);
}

IngestResult<std::vector<ContactCount>> messages_top_contacts(const MessagesSource& source, std::size_t limit,
                                                              bool exclude_group_chats) {
  auto rows = chat_sender_counts(source);
  if (!rows) return std::unexpected(rows.error());
  return tally_contacts(source, *rows, limit, exclude_group_chats);
}

IngestResult<DashboardStats> messages_dashboard(const MessagesSource& source, std::size_t limit) {
  DashboardStats stats;
  // SUM over the comparison counts sent messages; COALESCE turns the empty table's NULL sum into
  // 0, while MIN and MAX stay NULL then.
  std::string totals_sql =
      "SELECT COUNT(*), COALESCE(SUM(COALESCE(m.is_from_me, 0) != 0), 0), MIN(m.date), MAX(m.date)\n"
      "FROM message m WHERE ";
  totals_sql += kPlainMessageFilter;
  auto totals = sqlite::Statement::prepare(source.connection.get(), totals_sql);
  if (!totals) return std::unexpected(totals.error());
  auto row_ready = totals->step();
  if (!row_ready) return std::unexpected(row_ready.error());
  // An aggregate query without GROUP BY yields one row, so no row is reported as a database error.
  if (!*row_ready) return std::unexpected(sqlite::database_error("the totals statement gave no row"));
  {
    const auto row = totals->row();
    enum Column { kTotal, kSent, kFirst, kLast };
    auto total = row.integer(kTotal);
    if (!total) return std::unexpected(total.error());
    auto sent = row.integer(kSent);
    if (!sent) return std::unexpected(sent.error());
    auto first = row.nullable_integer(kFirst);
    if (!first) return std::unexpected(first.error());
    auto last = row.nullable_integer(kLast);
    if (!last) return std::unexpected(last.error());
    stats.total_messages = static_cast<std::uint64_t>(*total);
    stats.sent_messages = static_cast<std::uint64_t>(*sent);
    // Every message not flagged from me counts as received.
    stats.received_messages = stats.total_messages - stats.sent_messages;
    // The dates stay unset when no plain message has a date.
    if (*first) stats.first_message_at = apple_time_to_unix(**first);
    if (*last) stats.last_message_at = apple_time_to_unix(**last);
  }

  // SQLite's own arithmetic: its "/" truncates toward zero.
  std::string months_sql =
      "SELECT strftime('%Y-%m', (CASE WHEN abs(m.date) >= 100000000000 THEN m.date / 1000000000 ELSE m.date END) + "
      "978307200, 'unixepoch') AS month, COUNT(*)\n"
      "FROM message m WHERE ";
  // Values of 100000000000 or more in magnitude are read as nanoseconds and divided down to
  // seconds before 978307200 shifts them from the 2001 epoch; for example 700000000000000000
  // becomes 700000000 seconds.
  months_sql += kPlainMessageFilter;
  // NULL dates are left out here though the totals counted them, so the monthly counts can sum to
  // less than total_messages.
  months_sql += " AND m.date IS NOT NULL\nGROUP BY month ORDER BY month";
  auto months = sqlite::read_rows(source.connection.get(), months_sql, [](const sqlite::Row& row) -> sqlite::Result<MonthCount> {
    auto month = row.strict_text(0);
    if (!month) return std::unexpected(month.error());
    auto count = row.integer(1);
    if (!count) return std::unexpected(count.error());
    return MonthCount{std::string(*month), static_cast<std::uint64_t>(*count)};
  });
  if (!months) return std::unexpected(months.error());
  stats.messages_by_month = std::move(*months);

  auto rows = chat_sender_counts(source);
  if (!rows) return std::unexpected(rows.error());
  // Group chats are left out, and the list is cut to the limit only after contact_count is taken
  // from the full list.
  auto contacts = tally_contacts(source, *rows, std::nullopt, true);
  // Counted from the chat index, so groups without messages count too.
  stats.group_chat_count = static_cast<std::uint64_t>(std::count_if(
      source.chats->begin(), source.chats->end(), [](const auto& chat) { return chat.second.style == ChatEntry::kGroup; }));
  stats.contact_count = contacts.size();
  if (contacts.size() > limit) contacts.resize(limit);
  stats.top_contacts = std::move(contacts);
  return stats;
}

}  // namespace orvale::ingest
