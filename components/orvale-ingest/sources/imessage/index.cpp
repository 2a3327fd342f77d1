/*
 * Builds the `MessagesSource` index. It opens chat.db read-only and reads every Address Book into
 * one `ContactIndex`. Each handle is tied to a person key: the record its address key belongs to,
 * else "handle:" plus that key. Chats get their member handles from the join table. The finished
 * maps are shared as const pointers. `resolve_conversation_chats` and `conversation_address`
 * answer questions against them, with a contact reference meaning such a person key.
 */
#include "orvale-ingest/sources/imessage/index.hpp"

#include <algorithm>

#include "orvale-ingest/sources/imessage/chat_handle_join.hpp"
#include "orvale-ingest/sources/imessage/chat_table.hpp"
#include "orvale-ingest/sources/imessage/contacts.hpp"
#include "orvale-ingest/sources/imessage/handle_table.hpp"
#include "orvale-ingest/sqlite/open.hpp"
#include "orvale-ingest/text/handle_key.hpp"

namespace orvale::ingest {
namespace {

IngestResult<HandleMap> read_handles(sqlite3* db, const ContactIndex& contacts, std::string_view region) {
  auto rows = read_handle_table(db);
  if (!rows) return std::unexpected(rows.error());
  HandleMap handles;
  for (auto& row : *rows) {
    HandleEntry entry{std::move(row.address), {}};
    // The key is taken from `entry.address`, because `row.address` was moved into it.
    auto key = handle_key(entry.address, region);
    if (auto it = contacts.addresses.find(key); it != contacts.addresses.end()) {
      entry.person = it->second;
    } else {
      // Handles with no contact each stand for a person of their own, so two handles with the same
      // address key share one person.
      entry.person = "handle:" + key;
    }
    // On a repeated row id the later row replaces the earlier.
    handles.insert_or_assign(row.id, std::move(entry));
  }
  return handles;
}

IngestResult<ChatMap> read_chats(sqlite3* db) {
  auto rows = read_chat_table(db);
  if (!rows) return std::unexpected(rows.error());
  ChatMap chats;
  for (auto& row : *rows) chats.insert_or_assign(row.id, ChatEntry{row.style, std::move(row.display_name), {}});
  auto members = read_chat_handle_join(db);
  if (!members) return std::unexpected(members.error());
  for (const auto& member : *members) {
    // Join rows naming an unknown chat are ignored; handle ids are stored without checking them
    // against the handle map.
    if (auto it = chats.find(member.chat_id); it != chats.end()) it->second.handle_ids.push_back(member.handle_id);
  }
  return chats;
}

// Only one-to-one chats count, and only when at least one member handle belongs to `person`.
bool is_contact_chat(const ChatEntry& chat, const HandleMap& handles, std::string_view person) {
  if (chat.style != ChatEntry::kOneToOne) return false;
  return std::any_of(chat.handle_ids.begin(), chat.handle_ids.end(), [&](std::int64_t id) {
    const auto it = handles.find(id);
    return it != handles.end() && it->second.person == person;
  });
}

}  // namespace

IngestResult<MessagesSource> load_messages_index(const std::filesystem::path& path,
                                                   const std::vector<std::filesystem::path>& address_books,
                                                   std::string_view region) {
  auto db = open_db_read_only(path);
  if (!db) return std::unexpected(db.error());
  ContactIndex contacts;
  // Books are read in list order and the index is their position. Since the first claim on an
  // address wins, an earlier book keeps a contested address.
  for (std::size_t i = 0; i < address_books.size(); ++i) {
    if (auto read = read_address_book(address_books[i], i, region, contacts); !read) return std::unexpected(read.error());
  }
  auto handles = read_handles(db->get(), contacts, region);
  if (!handles) return std::unexpected(handles.error());
  auto chats = read_chats(db->get());
  if (!chats) return std::unexpected(chats.error());
  return MessagesSource{std::nullopt,
                        path,
                        std::move(*db),
                        std::make_shared<const HandleMap>(std::move(*handles)),
                        std::make_shared<const NameMap>(std::move(contacts.names)),
                        std::make_shared<const ChatMap>(std::move(*chats))};
}

IngestResult<std::vector<std::int64_t>> resolve_conversation_chats(const MessagesSource& source,
                                                                    const ConversationRef& ref) {
  if (ref.type == ConversationRef::Type::chat) {
    if (!source.chats->contains(ref.chat)) return std::unexpected(IngestError::UnknownChat{ref.chat});
    return std::vector<std::int64_t>{ref.chat};
  }
  const auto& handles = *source.handles;
  // A contact must own at least one handle, else `UnknownContact`. A known contact with no
  // one-to-one chat gives `EmptyConversation` instead.
  const bool known = std::any_of(handles.begin(), handles.end(),
                                 [&](const auto& entry) { return entry.second.person == ref.contact; });
  if (!known) return std::unexpected(IngestError::UnknownContact{});
  std::vector<std::int64_t> chats;
  for (const auto& [id, chat] : *source.chats) {
    if (is_contact_chat(chat, handles, ref.contact)) chats.push_back(id);
  }
  if (chats.empty()) return std::unexpected(IngestError::EmptyConversation{});
  return chats;
}

std::optional<std::string> conversation_address(const MessagesSource& source, const ConversationRef& ref) {
  const auto& handles = *source.handles;
  if (ref.type == ConversationRef::Type::chat) {
    const auto chat = source.chats->find(ref.chat);
    // A chat gives an address only when it has exactly one member handle that is known.
    if (chat == source.chats->end() || chat->second.handle_ids.size() != 1) return std::nullopt;
    const auto handle = handles.find(chat->second.handle_ids.front());
    if (handle == handles.end()) return std::nullopt;
    return handle->second.address;
  }
  // Picks the person's handle with the smallest row id, so the answer does not depend on map
  // order; handles 7 and 3 of one person give the address of 3.
  const HandleMap::value_type* best = nullptr;
  for (const auto& entry : handles) {
    if (entry.second.person == ref.contact && (best == nullptr || entry.first < best->first)) best = &entry;
  }
  if (best == nullptr) return std::nullopt;
  return best->second.address;
}

}  // namespace orvale::ingest
