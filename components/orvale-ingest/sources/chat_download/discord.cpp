/*
 * Reads a Discord data package from its members. The account user file sets the user's id,
 * defaulting to "me", and the user's display name. The messages index names the partner of each
 * direct-message channel. Each channel.json whose type is a DM or a group DM becomes a thread,
 * with messages read from the messages.json beside it. Every message is attributed to the user. A
 * member whose bytes cannot be read aborts the read, while a member that is not valid JSON is
 * skipped.
 */
#include "orvale-ingest/sources/chat_download/discord.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "orvale-ingest/sources/chat_download/json_fields.hpp"
#include "orvale-ingest/sources/chat_download/media_links.hpp"
#include "orvale-ingest/sources/chat_download/unique_ids.hpp"
#include "orvale-ingest/text/download_members.hpp"
#include "orvale-ingest/time/export_time.hpp"

namespace orvale::ingest {
namespace {

constexpr std::string_view kDirectMessageWith = "Direct Message with ";

// A read failure is returned as an error; invalid JSON gives an empty optional, so callers skip
// that member instead of failing.
ChatResult<std::optional<json::JsonDocument>> parse_member(const ChatMembers& members, std::size_t index) {
  auto bytes = members.bytes(index);
  if (!bytes) return std::unexpected(bytes.error());
  auto parsed = json::parse_json_value_bytes(bytes->view());
  if (!parsed) return std::optional<json::JsonDocument>();
  return std::optional<json::JsonDocument>(std::move(*parsed));
}

// Matches on the full member name in member order, so "pkg/account/user.json" matches the suffix
// "account/user.json".
std::optional<std::size_t> first_member_ending(const ChatMembers& members, std::string_view suffix) {
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members.name(i).ends_with(suffix)) return i;
  }
  return std::nullopt;
}

// The type may be a string ("DM", "GROUP_DM") or a number (1, 3); any other value gives nullopt,
// and the channel is skipped.
std::optional<ThreadKind> channel_kind(const json::JsonValue* type) {
  if (!type) return std::nullopt;
  if (const auto* s = type->as_string()) {
    if (*s == "DM") return ThreadKind::direct;
    if (*s == "GROUP_DM") return ThreadKind::group;
    return std::nullopt;
  }
  const auto number = json_int64(type);
  if (number == 1) return ThreadKind::direct;
  if (number == 3) return ThreadKind::group;
  return std::nullopt;
}

// Missing or blank attachment text means a plain text message; otherwise the message is an image
// if any listed link is an image, and an attachment if none is.
MessageKind attachments_kind(const json::JsonValue* attachments) {
  const auto links = json_non_blank_string(attachments);
  if (!links) return MessageKind::text;
  return any_image_link(split_link_list(*links, false)) ? MessageKind::image : MessageKind::attachment;
}

// A list that is not an array adds nothing. Elements without a parsable timestamp are dropped, and
// an element whose id ids.take refuses is skipped.
void read_messages(const json::JsonValue& list, const std::string& self_id, ChatThread& thread) {
  const auto* elements = list.as_array();
  if (!elements) return;
  ThreadMessageIds ids;
  ids.reserve(elements->size());
  thread.messages.reserve(elements->size());
  for (const json::JsonValue& element : *elements) {
    const auto timestamp = json_non_blank_string(element.find("Timestamp"));
    const auto sent_at = timestamp ? parse_export_time(*timestamp) : std::nullopt;
    if (!sent_at) continue;
    const MessageKind kind = attachments_kind(element.find("Attachments"));
    // Without an "ID", the decimal text of the send time serves as the message id.
    std::string id = json_scalar_string(element.find("ID")).value_or(std::to_string(*sent_at));
    if (!ids.take(id)) continue;
    ChatMessage message;
    message.id = std::move(id);
    message.sender = self_id;
    // Missing or blank contents leave the text empty, which the conversation builder counts as
    // blank for text messages.
    if (const auto contents = json_non_blank_string(element.find("Contents"))) message.text = normalized_trimmed(*contents);
    message.sent_at = *sent_at;
    message.kind = kind;
    thread.messages.push_back(std::move(message));
  }
}

}  // namespace

// Needs a member named exactly "channel.json" inside a folder whose name starts with 'c', e.g.
// "messages/c123/channel.json"; a channel.json at the root does not count.
bool looks_like_discord_package(const ChatMembers& members) {
  for (std::size_t i = 0; i < members.size(); ++i) {
    const std::string_view name = members.name(i);
    if (member_file_name(name) != "channel.json") continue;
    const std::size_t slash = name.rfind('/');
    if (slash == std::string_view::npos) continue;
    if (member_file_name(name.substr(0, slash)).starts_with('c')) return true;
  }
  return false;
}

std::optional<std::string> json_scalar_string(const json::JsonValue* value) {
  if (!value) return std::nullopt;
  // A number is returned as its text, so an id keeps the digits it was written with.
  if (const auto* number = value->as_number()) return std::string(number->text);
  if (const auto* s = value->as_string(); s && !s->empty()) return std::string(*s);
  return std::nullopt;
}

ChannelIndex sorted_name_map(std::vector<std::pair<std::string, std::string>> entries) {
  // Sorting by id first lets each insertion hint at the end of the index; the stable sort keeps
  // entries with equal ids in their input order.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  ChannelIndex index;
  for (auto& [id, text] : entries) index.emplace_hint(index.end(), std::move(id), std::move(text));
  return index;
}

// "Direct Message with alice#1234" gives "alice", "Direct Message with bob" gives "bob", and
// "Direct Message with a#b" stays "a#b" because text other than digits follows the '#'.
std::optional<std::string_view> direct_message_name(std::string_view index_text) {
  if (!index_text.starts_with(kDirectMessageWith)) return std::nullopt;
  std::string_view name = index_text.substr(kDirectMessageWith.size());
  const std::size_t hash = name.rfind('#');
  if (hash != std::string_view::npos &&
      std::all_of(name.begin() + static_cast<std::ptrdiff_t>(hash) + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    name = name.substr(0, hash);
  }
  return name;
}

ChatResult<ChatDownload> read_discord_package(const ChatMembers& members) {
  ChatDownload download;
  std::string self_id = "me";
  if (const auto account = first_member_ending(members, "account/user.json")) {
    auto parsed = parse_member(members, *account);
    if (!parsed) return std::unexpected(parsed.error());
    if (*parsed) {
      const json::JsonValue& user = **parsed;
      if (auto id = json_scalar_string(user.find("id"))) self_id = std::move(*id);
      auto display = json_non_blank_string(user.find("global_name"));
      // global_name is preferred, then username; the chosen name is stored under the user's id.
      if (!display) display = json_non_blank_string(user.find("username"));
      if (display) download.names.insert_or_assign(self_id, normalized_trimmed(*display));
    }
  }
  download.self_id = self_id;

  ChannelIndex index;
  if (const auto at = first_member_ending(members, "messages/index.json")) {
    auto parsed = parse_member(members, *at);
    if (!parsed) return std::unexpected(parsed.error());
    if (*parsed) {
      if (const auto* entries = (*parsed)->as_object()) {
        std::vector<std::pair<std::string, std::string>> texts;
        for (const auto& [id, text] : *entries) {
          if (const auto* s = text.as_string()) texts.emplace_back(std::string(id), std::string(*s));
        }
        index = sorted_name_map(std::move(texts));
      }
    }
  }

  std::unordered_map<std::string_view, std::size_t> by_name;
  std::vector<std::string> channels;
  for (std::size_t i = 0; i < members.size(); ++i) {
    // Keys are views into the members' names; when a name repeats, the first index is kept.
    by_name.try_emplace(members.name(i), i);
    channels.push_back(members.name(i));
  }
  channel_json_members(channels);
  // Threads are read in sorted member-name order.
  std::sort(channels.begin(), channels.end());

  for (const std::string& channel_name : channels) {
    auto parsed = parse_member(members, by_name.at(channel_name));
    if (!parsed) return std::unexpected(parsed.error());
    if (!*parsed) continue;
    const json::JsonValue& channel = **parsed;
    const auto kind = channel_kind(channel.find("type"));
    if (!kind) continue;
    auto id = json_scalar_string(channel.find("id"));
    if (!id) continue;

    ChatThread thread;
    thread.id = std::move(*id);
    thread.kind = *kind;
    if (const json::JsonValue* recipients = channel.find("recipients")) {
      if (const auto* list = recipients->as_array()) {
        for (const json::JsonValue& recipient : *list) {
          if (auto participant = json_scalar_string(&recipient)) thread.participants.push_back(std::move(*participant));
        }
      }
    }
    // The user is added when missing from the recipients, so every thread lists the user as a
    // participant.
    if (std::find(thread.participants.begin(), thread.participants.end(), self_id) == thread.participants.end()) {
      thread.participants.push_back(self_id);
    }
    if (*kind == ThreadKind::direct) {
      const auto text = index.find(thread.id);
      // The index name goes to the first participant other than the user, replacing any earlier
      // name for that id.
      const auto name = text == index.end() ? std::nullopt : direct_message_name(text->second);
      const auto other = std::find_if(thread.participants.begin(), thread.participants.end(),
                                      [&self_id](const std::string& p) { return p != self_id; });
      if (name && other != thread.participants.end()) download.names.insert_or_assign(*other, normalized_trimmed(*name));
    }

    // "channel.json" is 12 characters, so "c1/channel.json" becomes "c1/messages.json".
    const std::string messages_name = channel_name.substr(0, channel_name.size() - 12) + "messages.json";
    if (const auto at = by_name.find(messages_name); at != by_name.end()) {
      auto list = parse_member(members, at->second);
      if (!list) return std::unexpected(list.error());
      if (*list) read_messages(**list, self_id, thread);
    }
    if (*kind == ThreadKind::group) {
      // Only group threads take a title, from the channel's non-blank "name".
      if (const auto name = json_non_blank_string(channel.find("name"))) thread.title = normalized_trimmed(*name);
    }
    // A thread is kept even with no messages; finish_chat_download drops it later.
    download.threads.push_back(std::move(thread));
  }
  return download;
}

}  // namespace orvale::ingest
