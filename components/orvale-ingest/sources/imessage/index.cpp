#include "orvale-ingest/sources/imessage/index.hpp"

#include <algorithm>

#include "orvale-ingest/sources/imessage/contacts.hpp"
#include "orvale-ingest/sources/imessage/db.hpp"
#include "orvale-ingest/text/handle_key.hpp"
#include "orvale-ingest/text/unicode.hpp"

namespace orvale::ingest {
namespace {

sqlite::Result<HandleMap> read_handles(sqlite3* db, const ContactIndex& contacts, std::string_view region) {
  HandleMap handles;
  auto done = sqlite::for_each_row(db, "SELECT ROWID, id FROM handle", [&](const sqlite::Row& row) -> sqlite::Result<void> {
    auto id = row.integer(0);
    if (!id) return std::unexpected(id.error());
    HandleEntry entry{row.optional_text(1).value_or(""), {}};
    auto key = handle_key(entry.address, region);
    if (auto it = contacts.addresses.find(key); it != contacts.addresses.end()) {
      entry.person = it->second;
    } else {
      entry.person = "handle:" + key;
    }
    handles.insert_or_assign(*id, std::move(entry));
    return {};
  });
  if (!done) return std::unexpected(done.error());
  return handles;
}

sqlite::Result<ChatMap> read_chats(sqlite3* db) {
  ChatMap chats;
  auto rows = sqlite::for_each_row(db, "SELECT ROWID, COALESCE(style, 0), display_name FROM chat",
                                   [&](const sqlite::Row& row) -> sqlite::Result<void> {
                                     auto id = row.integer(0);
                                     if (!id) return std::unexpected(id.error());
                                     auto style = row.integer(1);
                                     if (!style) return std::unexpected(style.error());
                                     ChatEntry chat{*style, row.optional_text(2), {}};
                                     if (chat.display_name && unicode::is_blank(*chat.display_name))
                                       chat.display_name.reset();
                                     chats.insert_or_assign(*id, std::move(chat));
                                     return {};
                                   });
  if (!rows) return std::unexpected(rows.error());
  auto joins = sqlite::for_each_row(db, "SELECT chat_id, handle_id FROM chat_handle_join ORDER BY chat_id, handle_id",
                                    [&](const sqlite::Row& row) -> sqlite::Result<void> {
                                      auto chat = row.integer(0);
                                      if (!chat) return std::unexpected(chat.error());
                                      auto handle = row.integer(1);
                                      if (!handle) return std::unexpected(handle.error());
                                      if (auto it = chats.find(*chat); it != chats.end())
                                        it->second.handle_ids.push_back(*handle);
                                      return {};
                                    });
  if (!joins) return std::unexpected(joins.error());
  return chats;
}

bool is_contact_chat(const ChatEntry& chat, const HandleMap& handles, std::string_view person) {
  if (chat.style != ChatEntry::kOneToOne) return false;
  return std::any_of(chat.handle_ids.begin(), chat.handle_ids.end(), [&](std::int64_t id) {
    const auto it = handles.find(id);
    return it != handles.end() && it->second.person == person;
  });
}

}  // namespace

sqlite::Result<MessagesSource> load_messages_index(const std::filesystem::path& path,
                                                   const std::vector<std::filesystem::path>& address_books,
                                                   std::string_view region) {
  auto db = open_db_read_only(path);
  if (!db) return std::unexpected(db.error());
  ContactIndex contacts;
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

sqlite::Result<std::vector<std::int64_t>> resolve_conversation_chats(const MessagesSource& source,
                                                                    const ConversationRef& ref) {
  if (ref.type == ConversationRef::Type::chat) {
    if (!source.chats->contains(ref.chat)) return std::unexpected(IngestError::UnknownChat{ref.chat});
    return std::vector<std::int64_t>{ref.chat};
  }
  const auto& handles = *source.handles;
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
    if (chat == source.chats->end() || chat->second.handle_ids.size() != 1) return std::nullopt;
    const auto handle = handles.find(chat->second.handle_ids.front());
    if (handle == handles.end()) return std::nullopt;
    return handle->second.address;
  }
  const HandleMap::value_type* best = nullptr;
  for (const auto& entry : handles) {
    if (entry.second.person == ref.contact && (best == nullptr || entry.first < best->first)) best = &entry;
  }
  if (best == nullptr) return std::nullopt;
  return best->second.address;
}

}  // namespace orvale::ingest
