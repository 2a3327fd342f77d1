/*
 * Builds a ChatDownload from a Snapchat export: chat_history.json, an object of conversation keys
 * to message arrays, plus display names from friends.json when it parses as an object. Each
 * array-valued key becomes one thread, a group when some message carries a "Conversation Title",
 * else a direct thread whose first participant is the key. A message needs a sender, a "Created"
 * time that parse_export_time accepts and a known "Media Type". The first sender flagged
 * "IsSender" becomes self_id, which is then added to every thread lacking it.
 */
#include "orvale-ingest/sources/chat_download/snapchat.hpp"

#include <algorithm>
#include <cstdint>

#include "orvale-ingest/json/value.hpp"
#include "orvale-ingest/sources/chat_download/json_fields.hpp"
#include "orvale-ingest/sources/chat_download/unique_ids.hpp"
#include "orvale-ingest/text/normalize.hpp"
#include "orvale-ingest/text/unicode.hpp"
#include "orvale-ingest/time/export_time.hpp"

namespace orvale::ingest {
namespace {

// The kind of a "Media Type" and whether its "Content" is the text; nothing skips the message.
struct MediaKind {
  MessageKind kind;
  bool text;
};
// A missing or blank type counts as text. Names match exactly and case-sensitively, and an unknown
// type gives none, so the caller drops the message; "SNAP" gives an image with no text even when
// "Content" is present.
std::optional<MediaKind> media_kind(const json::JsonValue* value) {
  const auto type = json_non_blank_string(value);
  if (!type || *type == "TEXT") return MediaKind{MessageKind::text, true};
  for (const std::string_view image : {"SNAP", "MEDIA", "STICKER"}) {
    if (*type == image) return MediaKind{MessageKind::image, false};
  }
  for (const std::string_view attachment : {"NOTE", "SHARE", "LOCATION", "SHARESAVEDSTORY"}) {
    if (*type == attachment) return MediaKind{MessageKind::attachment, false};
  }
  return std::nullopt;
}

// An error only when the member's bytes cannot be read; an empty optional when it is absent or is
// not JSON.
ChatResult<std::optional<json::JsonDocument>> parse_member(const ChatMembers& members, std::string_view file_name) {
  const auto index = find_member_by_file_name(members, file_name);
  if (!index) return std::optional<json::JsonDocument>();
  auto bytes = members.bytes(*index);
  if (!bytes) return std::unexpected(bytes.error());
  auto parsed = json::parse_json_value_bytes(bytes->view());
  if (!parsed) return std::optional<json::JsonDocument>();
  return std::optional<json::JsonDocument>(std::move(*parsed));
}

// Friends are read before deleted friends, and the first display name of a username is kept, so a
// "Friends" entry wins over a "Deleted Friends" one. Entries lacking either field are skipped.
void read_friend_names(const json::JsonValue& friends, NameTable& names) {
  for (const char* list : {"Friends", "Deleted Friends"}) {
    const json::JsonValue* value = friends.find(list);
    const auto* array = value ? value->as_array() : nullptr;
    if (!array) continue;
    for (const auto& entry : *array) {
      const auto user = json_non_blank_string(entry.find("Username"));
      const auto display = json_non_blank_string(entry.find("Display Name"));
      if (!user || !display || names.contains(*user)) continue;
      names.emplace(std::string(*user), normalized_trimmed(*display));
    }
  }
}

}  // namespace

ChatResult<std::optional<ChatDownload>> read_snapchat_export(const ChatMembers& members) {
  auto history = parse_member(members, "chat_history.json");
  if (!history) return std::unexpected(history.error());
  if (!*history || !(*history)->as_object()) return std::optional<ChatDownload>();

  ChatDownload download;
  {
    // Scoped so the friends document is destroyed before the conversations are walked.
    auto friends = parse_member(members, "friends.json");
    if (!friends) return std::unexpected(friends.error());
    if (*friends && (*friends)->as_object()) read_friend_names(**friends, download.names);
  }

  for (const auto& [key, conversation] : *(*history)->as_object()) {
    const auto* messages = conversation.as_array();
    // A conversation whose value is not an array gives no thread at all.
    if (!messages) continue;
    ChatThread thread;
    thread.id = std::string(std::string_view(key));
    // The first non-blank title among all messages counts, including messages later dropped.
    for (const auto& m : *messages) {
      if (const auto title = json_non_blank_string(m.find("Conversation Title"))) {
        thread.title = normalized_trimmed(*title);
        break;
      }
    }
    if (thread.title) {
      thread.kind = ThreadKind::group;
    } else {
      thread.kind = ThreadKind::direct;
      thread.participants.push_back(thread.id);
    }
    ThreadMessageIds ids;
    for (const auto& m : *messages) {
      // A message without a sender, a parseable "Created" time or a known media type is skipped.
      const auto from = json_non_blank_string(m.find("From"));
      if (!from) continue;
      const auto created = json_non_blank_string(m.find("Created"));
      const auto sent_at = created ? parse_export_time(*created) : std::nullopt;
      if (!sent_at) continue;
      const auto kind = media_kind(m.find("Media Type"));
      if (!kind) continue;

      const json::JsonValue* is_sender = m.find("IsSender");
      const bool* sender_flag = is_sender ? is_sender->as_bool() : nullptr;
      // Only the first flagged sender counts; a non-boolean "IsSender" counts as unset.
      if (sender_flag && *sender_flag && !download.self_id) download.self_id = std::string(*from);
      // Senders join the participants in first-seen order, without repeats.
      if (std::find(thread.participants.begin(), thread.participants.end(), *from) == thread.participants.end()) {
        thread.participants.emplace_back(*from);
      }
      ChatMessage message;
      message.sender = std::string(*from);
      // "Content" is read only for text kinds; a text message without it keeps the default text.
      if (kind->text) {
        if (const auto content = json_non_blank_string(m.find("Content"))) message.text = normalized_trimmed(*content);
      }
      message.kind = kind->kind;
      message.sent_at = *sent_at;
      std::string base = std::to_string(*sent_at);
      // The microsecond field, when present, replaces the seconds as the id base; take_unique
      // keeps ids distinct within the thread.
      if (const auto micros = json_int64(m.find("Created(microseconds)"))) base = std::to_string(*micros);
      message.id = ids.take_unique(std::move(base));
      thread.messages.push_back(std::move(message));
    }
    download.threads.push_back(std::move(thread));
  }
  // Self joins every thread it is missing from, after the other participants, even one where it
  // never wrote.
  if (download.self_id) {
    for (ChatThread& thread : download.threads) {
      if (std::find(thread.participants.begin(), thread.participants.end(), *download.self_id) == thread.participants.end()) {
        thread.participants.push_back(*download.self_id);
      }
    }
  }
  return std::optional<ChatDownload>(std::move(download));
}

}  // namespace orvale::ingest
