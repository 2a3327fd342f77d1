/*
 * Finds and reads a Telegram desktop export among download members into a ChatDownload.
 * read_telegram_export calls find_telegram_export, which picks result.json or a lone member,
 * parses it through parse_member_document and checks its shape. read_telegram_value then takes the
 * user's id and hands each entry of the account's chat list, or the root itself when there is no
 * list, to read_chat. read_chat keeps personal chats and three group types and names a direct
 * partner "user" plus the chat id. It turns each "message" record with a user sender and a decimal
 * date into a ChatMessage; all chats share download.names.
 */
#include "orvale-ingest/sources/chat_download/telegram.hpp"

#include <algorithm>
#include <cstdint>

#include "orvale-ingest/sources/chat_download/json_fields.hpp"
#include "orvale-ingest/sources/chat_download/unique_ids.hpp"
#include "orvale-ingest/text/decimal.hpp"
#include "orvale-ingest/text/normalize.hpp"
#include "orvale-ingest/text/unicode.hpp"

namespace orvale::ingest {
namespace {

// The text naming an id: a string itself, a number's digits as written, other values spelled as JSON.
std::optional<std::string> id_text(const json::JsonValue* value) {
  // Example: the number 7 gives "7", taken from the number's stored text rather than reformatted,
  // and true gives "true".
  if (!value) return std::nullopt;
  if (const auto s = json_string(value)) return std::string(*s);
  if (const auto* n = value->as_number()) return std::string(std::string_view(n->text));
  if (const bool* b = value->as_bool()) return std::string(*b ? "true" : "false");
  if (value->is_null()) return std::string("null");
  return std::nullopt;  // arrays and objects name nothing
}

void read_chat(const json::JsonValue& chat, ChatDownload& download) {
  const auto type = json_non_blank_string(chat.find("type"));
  if (!type) return;
  // Only personal_chat becomes direct and the three listed group types become group; any other or
  // missing type drops the chat before anything is recorded.
  ThreadKind kind;
  if (*type == "personal_chat") {
    kind = ThreadKind::direct;
  } else if (*type == "private_group" || *type == "private_supergroup" || *type == "public_supergroup") {
    kind = ThreadKind::group;
  } else {
    return;
  }
  auto id = id_text(chat.find("id"));
  if (!id) return;
  ChatThread thread;
  thread.kind = kind;
  thread.id = std::move(*id);
  const auto chat_name = json_non_blank_string(chat.find("name"));
  if (kind == ThreadKind::direct) {
    // The partner's id is "user" plus the chat id, so chat 7 yields "user7", the form its messages
    // carry in from_id.
    thread.participants.push_back("user" + thread.id);
    if (chat_name) {
      std::string name = normalized_trimmed(*chat_name);
      // insert_or_assign lets the chat's name replace a name taken earlier from messages.
      if (!name.empty()) download.names.insert_or_assign(thread.participants.front(), std::move(name));
    }
  } else if (chat_name) {
    std::string title = normalized_trimmed(*chat_name);
    if (!title.empty()) thread.title = std::move(title);
  }

  ThreadMessageIds ids;
  const json::JsonValue* messages = chat.find("messages");
  const auto* array = messages ? messages->as_array() : nullptr;
  if (array) {
    ids.reserve(array->size());
    thread.messages.reserve(array->size());
    for (const auto& m : *array) {
      // The comparison is exact: records whose type is not "message" are skipped.
      if (json_string(m.find("type")) != std::optional<std::string_view>("message")) continue;
      const auto from_id = json_non_blank_string(m.find("from_id"));
      // Only senders whose from_id begins with "user" count.
      if (!from_id || from_id->size() <= 3 || !from_id->starts_with("user")) continue;
      const auto date = json_non_blank_string(m.find("date_unixtime"));
      // date_unixtime must be a strict decimal string. Its value is sent_at and, when there is no
      // id field, the message id.
      const auto sent_at = date ? parse_strict_decimal(*date) : std::nullopt;
      if (!sent_at) continue;

      const auto media_type = json_non_blank_string(m.find("media_type"));
      MessageKind message_kind = MessageKind::text;
      // A photo field, or an animation or sticker media_type, makes an image; any other media_type
      // or a file field makes an attachment; anything else is text.
      if (m.find("photo") || (media_type && (*media_type == "animation" || *media_type == "sticker"))) {
        message_kind = MessageKind::image;
      } else if (media_type || m.find("file")) {
        message_kind = MessageKind::attachment;
      }

      // Names and participants are recorded before the id checks below, so a message later dropped
      // for its id still adds its sender. The first non-blank from per sender id wins across all
      // chats.
      if (const auto from = json_non_blank_string(m.find("from")); from && !download.names.contains(*from_id)) {
        std::string name = normalized_trimmed(*from);
        if (!name.empty()) download.names.emplace(std::string(*from_id), std::move(name));
      }
      // Participants keep first-appearance order; a direct partner pushed above is not added again
      // when a sender has the same id.
      if (std::find(thread.participants.begin(), thread.participants.end(), *from_id) == thread.participants.end()) {
        thread.participants.emplace_back(*from_id);
      }
      // An array or object names no message.
      const json::JsonValue* id_value = m.find("id");
      // An id field id_text cannot name, an array or object, drops the message. Without an id
      // field the sent_at digits are used, so two id-less messages in the same second ask for the
      // same id.
      std::optional<std::string> message_id = id_value ? id_text(id_value) : std::to_string(*sent_at);
      // A message whose id ids.take declines is dropped, after its sender was already recorded.
      if (!message_id || !ids.take(*message_id)) continue;
      ChatMessage message;
      message.id = std::move(*message_id);
      message.sender = std::string(*from_id);
      const json::JsonValue* text = m.find("text");
      // A missing text gives an empty text; this reader never sets unsent.
      message.text = text ? normalized_trimmed(telegram_text(*text)) : std::string();
      message.sent_at = *sent_at;
      // edited is only the presence of an edited field, whatever its value.
      message.edited = m.find("edited") != nullptr;
      message.kind = message_kind;
      thread.messages.push_back(std::move(message));
    }
  }
  download.threads.push_back(std::move(thread));
}

// The member as a JSON document, nothing when it is not JSON. Its bytes are released on return,
// before the document is read. Kept out of line: inlined, GCC 12 warns falsely
// (-Wfree-nonheap-object) on the discarded parse error.
[[gnu::noinline]] ChatResult<std::optional<json::JsonDocument>> parse_member_document(const ChatMembers& members,
                                                                                   std::size_t index) {
  // A failure to read the member is returned as the error; bytes that are no JSON give an empty
  // optional instead, so they count as no export.
  auto bytes = members.bytes(index);
  if (!bytes) return std::unexpected(bytes.error());
  auto parsed = json::parse_json_value_bytes(bytes->view());
  if (!parsed) return std::optional<json::JsonDocument>();
  return std::optional<json::JsonDocument>(std::move(*parsed));
}

}  // namespace

ChatResult<std::optional<json::JsonDocument>> find_telegram_export(const ChatMembers& members) {
  auto index = find_member_by_file_name(members, "result.json");
  // Falls back to the only member when there is no result.json, so a loose file of any name is
  // tried.
  if (!index && members.size() == 1) index = 0;
  if (!index) return std::optional<json::JsonDocument>();
  auto root = parse_member_document(members, *index);
  // Errors and non-JSON pass through unchanged.
  if (!root || !*root) return root;
  const json::JsonValue* chats = (*root)->find("chats");
  // Only key presence is checked: account exports need chats holding a list key, one-chat exports
  // need messages and type at the root. A list that is no array later falls to reading the root as
  // one chat.
  const bool account = chats && chats->find("list");
  const bool one_chat = (*root)->find("messages") && (*root)->find("type");
  if (!account && !one_chat) return std::optional<json::JsonDocument>();
  return root;
}

// Example: ["Hi ", {"type":"bold","text":"Ann"}, "!"] gives "Hi Ann!". Objects with blank text and
// other values add nothing.
std::string telegram_text(const json::JsonValue& text) {
  if (const auto s = text.as_string()) return std::string(std::string_view(*s));
  std::string joined;
  const auto* parts = text.as_array();
  if (!parts) return joined;
  for (const auto& part : *parts) {
    if (const auto s = part.as_string()) {
      joined += std::string_view(*s);
    } else if (const auto entity = json_non_blank_string(part.find("text"))) {
      joined += *entity;
    }
  }
  return joined;
}

ChatDownload read_telegram_value(const json::JsonValue& root) {
  ChatDownload download;
  if (const json::JsonValue* info = root.find("personal_information")) {
    const json::JsonValue* user_id = info->find("user_id");
    const auto* n = user_id ? user_id->as_number() : nullptr;
    // self_id is "user" plus the integer user_id, positive or negative; any other number kind or a
    // non-number leaves it unset.
    if (n && n->kind == json::Number::Kind::PosInt) download.self_id = "user" + std::to_string(n->u);
    if (n && n->kind == json::Number::Kind::NegInt) download.self_id = "user" + std::to_string(n->i);
  }
  const json::JsonValue* chats = root.find("chats");
  const json::JsonValue* list = chats ? chats->find("list") : nullptr;
  // When chats.list is an array every entry is read as a chat; otherwise the root itself is the
  // one chat.
  if (const auto* array = list ? list->as_array() : nullptr) {
    for (const auto& chat : *array) read_chat(chat, download);
  } else {
    read_chat(root, download);
  }
  return download;
}

ChatResult<std::optional<ChatDownload>> read_telegram_export(const ChatMembers& members) {
  auto root = find_telegram_export(members);
  // A member read error passes up; no export gives an empty optional, not an error.
  if (!root) return std::unexpected(root.error());
  if (!*root) return std::optional<ChatDownload>();
  return std::optional<ChatDownload>(read_telegram_value(**root));
}

}  // namespace orvale::ingest
