/*
 * Reads chat message files in two JSON layouts into threads: a camelCase layout, told apart by
 * content (some element of "messages" has "senderName"), and a snake_case layout, told apart by
 * its file name. `read_meta_export` walks the members in name order and parses each chosen file
 * once. It hands each parsed file to `read_meta_file`, which merges it into a map of threads keyed
 * by thread id, so several files can fill one thread. Each thread keeps a `ThreadMessageIds` that
 * lasts across its files, so message ids stay unique within the thread. After all files are read,
 * the threads are moved out in id order and the self id and the name table are derived from them.
 */
#include "orvale-ingest/sources/chat_download/meta.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "orvale-ingest/sources/chat_download/json_fields.hpp"
#include "orvale-ingest/sources/chat_download/thread_builder.hpp"
#include "orvale-ingest/sources/chat_download/thread_names.hpp"
#include "orvale-ingest/sources/chat_download/unique_ids.hpp"
#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/file_kind.hpp"
#include "orvale-ingest/text/latin1_repair.hpp"
#include "orvale-ingest/text/normalize.hpp"
#include "orvale-ingest/text/unicode.hpp"

namespace orvale::ingest {
namespace {

// The quotes are part of the needle, so the byte search looks for the key spelled as a JSON
// string; it lets `parse_meta_e2ee_json` turn most members away without parsing them.
constexpr std::string_view kSenderNameKey = "\"senderName\"";

// One element with "senderName" is enough to treat the whole file as the camelCase layout; a
// missing or non-array "messages" gives false.
bool has_sender_name_element(const json::JsonValue& root) {
  const json::JsonValue* messages = root.find("messages");
  const auto* array = messages ? messages->as_array() : nullptr;
  if (!array) return false;
  for (const auto& m : *array) {
    if (m.find("senderName")) return true;
  }
  return false;
}

// Any object counts, even an empty one, while an array counts only when it has an element; null
// and every other value count as nothing.
bool non_empty_array_or_object(const json::JsonValue* value) {
  if (!value) return false;
  if (value->as_object()) return true;
  const auto* array = value->as_array();
  return array && !array->empty();
}

// Rounds toward negative infinity, where C++ `/` truncates toward zero: -1500 / 1000 gives q = -1
// with remainder -500 and signs that differ, so -2; 1500 / 1000 stays 1. `b` must not be zero.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The members of a message the reader looks at, found in one pass over it: a file holds tens of
// thousands of messages, each asked for a dozen keys it mostly lacks.
struct MetaMessageFields {
  // Each key spelling gets its own slot, so callers can prefer the camelCase member and fall back
  // to the snake_case one.
  const json::JsonValue* sender_name_camel = nullptr;
  const json::JsonValue* sender_name = nullptr;
  // Both time keys are read as milliseconds; "timestamp" is preferred when both are present.
  const json::JsonValue* timestamp = nullptr;
  const json::JsonValue* timestamp_ms = nullptr;
  const json::JsonValue* type = nullptr;
  const json::JsonValue* unsent_camel = nullptr;
  const json::JsonValue* unsent = nullptr;
  const json::JsonValue* text = nullptr;
  const json::JsonValue* content = nullptr;
  const json::JsonValue* media = nullptr;
  const json::JsonValue* photos = nullptr;
  const json::JsonValue* gifs = nullptr;
  const json::JsonValue* sticker = nullptr;
  const json::JsonValue* videos = nullptr;
  const json::JsonValue* audio_files = nullptr;
  const json::JsonValue* files = nullptr;
  const json::JsonValue* share = nullptr;
};

// Each member is compared against the 17 listed keys. Members not listed are ignored, and a slot
// whose key is absent stays null.
MetaMessageFields meta_message_fields(const json::JsonValue& message) {
  using F = MetaMessageFields;
  static constexpr std::pair<std::string_view, const json::JsonValue* F::*> kKeys[] = {
      {"senderName", &F::sender_name_camel}, {"sender_name", &F::sender_name}, {"timestamp", &F::timestamp},
      {"timestamp_ms", &F::timestamp_ms},    {"type", &F::type},               {"isUnsent", &F::unsent_camel},
      {"is_unsent", &F::unsent},             {"text", &F::text},               {"content", &F::content},
      {"media", &F::media},                  {"photos", &F::photos},           {"gifs", &F::gifs},
      {"sticker", &F::sticker},              {"videos", &F::videos},           {"audio_files", &F::audio_files},
      {"files", &F::files},                  {"share", &F::share},
  };
  F fields;
  const json::JsonObject* members = message.as_object();
  // A message that is not an object gets all-null fields; `read_meta_file` then drops it, because
  // it has no sender.
  if (!members) return fields;
  // An object holds each key once, so the member found is the one `find` gives.
  for (const json::JsonMember& member : *members) {
    for (const auto& [key, slot] : kKeys) {
      if (member.first == key) {
        // Assigns through the member pointer from the table; `break` is enough because no key
        // occurs twice in the table.
        fields.*slot = &member.second;
        break;
      }
    }
  }
  return fields;
}

// An absent or empty "media" array means text. Otherwise the first entry with a non-blank "uri"
// that `is_image_file_name` accepts makes the message an image. Any other case is an attachment,
// even when every uri is blank.
MessageKind camel_kind(const MetaMessageFields& message) {
  const auto* array = message.media ? message.media->as_array() : nullptr;
  if (!array || array->empty()) return MessageKind::text;
  for (const auto& item : *array) {
    const auto uri = json_string(item.find("uri"));
    if (!uri || unicode::is_blank(*uri)) continue;
    // Only the part before '?' is tested, so "a.jpg?size=2" is judged as "a.jpg"; without a '?',
    // `find` gives npos and the whole uri is kept.
    if (is_image_file_name(uri->substr(0, uri->find('?')))) return MessageKind::image;
  }
  return MessageKind::attachment;
}

// The image parts are checked first, so a message with both a photo and a file is an image.
MessageKind classic_kind(const MetaMessageFields& message) {
  for (const json::JsonValue* part : {message.photos, message.gifs, message.sticker}) {
    if (non_empty_array_or_object(part)) return MessageKind::image;
  }
  for (const json::JsonValue* part : {message.videos, message.audio_files, message.files, message.share}) {
    if (non_empty_array_or_object(part)) return MessageKind::attachment;
  }
  return MessageKind::text;
}

// Calls, and join and leave notices, are no messages.
bool is_skipped_type(const MetaMessageFields& message) {
  // A missing or blank type keeps the message. Matching is done on the ASCII-lowered type: "call"
  // anywhere in it drops the message, while "subscribe" and "unsubscribe" must match whole.
  const auto type = json_string(message.type);
  if (!type || unicode::is_blank(*type)) return false;
  const std::string lowered = lower_ascii(*type);
  return lowered.find("call") != std::string::npos || lowered == "unsubscribe" || lowered == "subscribe";
}

// A written text as `read_meta_text` gives it.
std::optional<std::string> clean_meta_text(std::string_view text) {
  // Uses the `latin1_repair` result only when it gives one, and the original text otherwise. A
  // text that normalising and trimming leave empty counts as no text.
  if (unicode::is_blank(text)) return std::nullopt;
  const auto repaired = latin1_repair(text);
  std::string cleaned = normalized_trimmed(repaired ? *repaired : text);
  if (cleaned.empty()) return std::nullopt;
  return cleaned;
}

std::optional<std::string> meta_text_of(const json::JsonValue* value) {
  // Gives nothing whenever `json_string` yields nothing for the value.
  const auto text = json_string(value);
  return text ? clean_meta_text(*text) : std::nullopt;
}

// A file's messages name the same few senders over and over: each written name is cleaned once.
class SenderNames {
 public:
  // The first of "senderName" and "sender_name" that gives a name, as `read_meta_text` cleans it.
  std::optional<std::string> of(const MetaMessageFields& message) {
    // "senderName" wins. "sender_name" is tried only when the first is absent, is not a string, or
    // cleans to nothing.
    const std::string* name = cleaned(message.sender_name_camel);
    if (!name) name = cleaned(message.sender_name);
    return name ? std::optional<std::string>(*name) : std::nullopt;
  }

 private:
  // Failures are cached as well (an empty optional), so a blank name written a thousand times is
  // cleaned only once. The returned pointer goes into a map node, and `of` copies it out before
  // the next insert.
  const std::string* cleaned(const json::JsonValue* value) {
    const std::string_view* written = value ? value->as_string() : nullptr;
    if (!written) return nullptr;
    // The first sight of a written name inserts an empty optional; `added` tells whether it still
    // has to be filled in.
    auto [it, added] = cleaned_.try_emplace(*written);
    if (added) it->second = clean_meta_text(*written);
    return it->second ? &*it->second : nullptr;
  }

  // Keys view the strings of the file's document, which outlives this.
  std::unordered_map<std::string_view, std::optional<std::string>> cleaned_;
};

struct MetaThread {
  // `ids` holds every message id given out in this thread across all the files that feed it.
  ChatThread thread;
  ThreadMessageIds ids;
};

// The thread id depends on the layout: for camelCase files it is the member name without ".json";
// for snake_case files it is a non-blank "thread_path", or else the member's folder. For example,
// "inbox/a/message_1.json" without "thread_path" becomes "inbox/a", so every message_N.json in
// that folder joins one thread.
void read_meta_file(std::string_view member_name, const json::JsonValue& root, std::map<std::string, MetaThread, std::less<>>& threads) {
  const json::JsonValue* messages = root.find("messages");
  const auto* message_array = messages ? messages->as_array() : nullptr;
  // A camelCase file is recognised only when "messages" is an array and one of its elements has
  // "senderName".
  const bool camel = message_array && has_sender_name_element(root);

  std::string id;
  if (camel) {
    // The whole path is kept, so "x/chat.json" becomes "x/chat"; the 5 is the length of ".json".
    id = member_name.ends_with(".json") ? member_name.substr(0, member_name.size() - 5) : member_name;
  } else if (const auto path = json_string(root.find("thread_path")); path && !unicode::is_blank(*path)) {
    id = *path;
  } else {
    const std::size_t slash = member_name.rfind('/');
    // A member with no slash has an empty folder, so its thread id is empty.
    std::string_view folder = slash == std::string_view::npos ? std::string_view() : member_name.substr(0, slash);
    while (folder.ends_with('/')) folder.remove_suffix(1);
    id = folder;
  }

  const json::JsonValue* participants_value = root.find("participants");
  const std::vector<std::string> names =
      participants_value ? thread_participant_names(*participants_value) : std::vector<std::string>{};
  // The first file of a thread creates it; later files with the same id reuse the existing entry.
  auto [it, created] = threads.try_emplace(id);
  ChatThread& thread = it->second.thread;
  if (created) {
    thread.id = id;
    thread.kind = names.size() > 2 ? ThreadKind::group : ThreadKind::direct;
  }
  for (const std::string& name : names) {
    // Keeps first-seen order and drops names that an earlier file of the thread already gave.
    if (std::find(thread.participants.begin(), thread.participants.end(), name) == thread.participants.end()) {
      thread.participants.push_back(name);
    }
  }
  if (thread.participants.size() > 2) thread.kind = ThreadKind::group;
  // Only group threads take a title, from "threadName" or "title" depending on the layout. The
  // first file that yields one keeps it; a file that yields nothing leaves the title open for
  // later files.
  if (thread.kind == ThreadKind::group && !thread.title) thread.title = read_meta_text(root, camel ? "threadName" : "title");

  // A file without a "messages" array still adds its participants and title.
  if (!message_array) return;
  // A long thread comes in many files: grow by at least half, so that reading it stays linear.
  const std::size_t count = thread.messages.size() + message_array->size();
  // For example, capacity 1000 and count 1200 reserve max(1200, 1500) = 1500.
  it->second.ids.reserve(count);
  if (count > thread.messages.capacity()) {
    thread.messages.reserve(std::max(count, thread.messages.capacity() + thread.messages.capacity() / 2));
  }
  // A fresh cache for each file, because its keys view strings of this file's document.
  SenderNames sender_names;
  for (const auto& m : *message_array) {
    const MetaMessageFields fields = meta_message_fields(m);
    auto sender = sender_names.of(fields);
    if (!sender) continue;
    // When "timestamp" is present but `json_int64` gives nothing for it, "timestamp_ms" is not
    // tried and the message is dropped.
    const auto millis = json_int64(fields.timestamp ? fields.timestamp : fields.timestamp_ms);
    if (!millis) continue;
    // Messages are dropped in this order: no sender, then no usable time, then a skipped type.
    if (is_skipped_type(fields)) continue;
    ChatMessage message;
    // "isUnsent" decides when it is a boolean. "is_unsent" is used only when "isUnsent" is absent
    // or not a boolean, and neither one means the message was sent.
    const bool* unsent = fields.unsent_camel ? fields.unsent_camel->as_bool() : nullptr;
    if (!unsent && fields.unsent) unsent = fields.unsent->as_bool();
    message.unsent = unsent && *unsent;
    // An unsent message keeps empty text. Otherwise "text" is tried, then "content", and the text
    // is empty when both give nothing.
    if (!message.unsent) {
      auto text = meta_text_of(fields.text);
      if (!text) text = meta_text_of(fields.content);
      message.text = std::move(text).value_or(std::string());
    }
    message.kind = camel ? camel_kind(fields) : classic_kind(fields);
    message.sender = std::move(*sender);
    // The millisecond string goes through `take_unique`, so two messages sharing a millisecond
    // still get distinct ids within the thread.
    message.id = it->second.ids.take_unique(std::to_string(*millis));
    // Floors to whole seconds: 1999 ms gives 1 and -1 ms gives -1.
    message.sent_at = floor_div(*millis, 1000);
    thread.messages.push_back(std::move(message));
  }
}

}  // namespace

bool is_meta_message_file_name(std::string_view name) noexcept {
  // "messages/" may appear anywhere in the path. The file name must be "message_", then one or
  // more ASCII digits, then ".json": "message_12.json" passes, while "message_.json" leaves the
  // digits empty and fails.
  if (name.find("messages/") == std::string_view::npos) return false;
  const std::string_view file = member_file_name(name);
  if (!file.starts_with("message_") || !file.ends_with(".json")) return false;
  const std::string_view digits = file.substr(8, file.size() - 8 - 5);
  return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<json::JsonDocument> parse_meta_e2ee_json(std::string_view bytes) {
  // Rejects before parsing any member too short for the check or lacking the quoted key anywhere
  // in its bytes.
  if (bytes.size() <= 11 || bytes.find(kSenderNameKey) == std::string_view::npos) return std::nullopt;
  auto root = json::parse_json_value_bytes(bytes);
  // JSON that parses but has no element with "senderName" gives nothing, even though the byte
  // search matched.
  if (!root || !has_sender_name_element(*root)) return std::nullopt;
  return std::move(*root);
}

// Parses the whole member just to answer yes or no.
bool is_meta_e2ee_json(std::string_view bytes) { return parse_meta_e2ee_json(bytes).has_value(); }

ChatResult<bool> is_meta_export(const ChatMembers& members) {
  // File names are checked first, so no member's bytes are read when some name already matches.
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (is_meta_message_file_name(members.name(i))) return true;
  }
  for (std::size_t i = 0; i < members.size(); ++i) {
    auto bytes = members.bytes(i);
    // The first member that cannot be read fails the check, even when a later member would have
    // matched.
    if (!bytes) return std::unexpected(bytes.error());
    if (is_meta_e2ee_json(bytes->view())) return true;
  }
  return false;
}

bool is_instagram_export(const ChatMembers& members) {
  for (std::size_t i = 0; i < members.size(); ++i) {
    // Checks names only and never reads bytes; the match ignores case for ASCII letters.
    if (lower_ascii(members.name(i)).find("instagram") != std::string::npos) return true;
  }
  return false;
}

std::string repair_meta_encoding(std::string_view text) {
  auto repaired = latin1_repair(text);
  // When `latin1_repair` declines, the text is returned as an unchanged copy.
  return repaired ? std::move(*repaired) : std::string(text);
}

std::optional<std::string> read_meta_text(const json::JsonValue& object, std::string_view key) {
  return meta_text_of(object.find(key));
}

ChatResult<std::optional<ChatDownload>> read_meta_export(const ChatMembers& members) {
  // Every member in name order: the message files among them are read in that order, each parsed
  // once, whether it is known by its name or by its content.
  std::vector<std::size_t> order(members.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Messages are appended in this order, and the first file of a thread fixes its kind and its
  // title. A stable sort keeps equal names in the order the members came.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return members.name(a) < members.name(b); });

  bool found = false;
  std::map<std::string, MetaThread, std::less<>> threads;
  for (const std::size_t i : order) {
    const std::string& name = members.name(i);
    auto bytes = members.bytes(i);
    // The bytes are fetched before any test, so an unreadable member fails the whole read even
    // when it is not a message file.
    if (!bytes) return std::unexpected(bytes.error());
    if (is_meta_message_file_name(name)) {
      found = true;
      // A file found by its name counts as found even when it does not parse; its content is then
      // skipped.
      if (auto root = json::parse_json_value_bytes(bytes->view())) read_meta_file(name, *root, threads);
    } else if (auto root = parse_meta_e2ee_json(bytes->view())) {
      found = true;
      read_meta_file(name, *root, threads);
    }
  }
  // No message file at all gives an empty optional rather than an error.
  if (!found) return std::optional<ChatDownload>();

  ChatDownload download;
  download.threads.reserve(threads.size());
  // `std::map` gives the threads in id order.
  for (auto& [id, t] : threads) download.threads.push_back(std::move(t.thread));
  download.self_id = only_participant_of_every_thread(download.threads);
  download.names = collect_thread_names(
      download.threads, [](const ChatThread& t) -> const std::vector<std::string>& { return t.participants; },
      [](const ChatThread& t) {
        // The string_views point into the messages of `download.threads`, which live until
        // `collect_thread_names` returns.
        std::vector<std::string_view> senders;
        senders.reserve(t.messages.size());
        for (const ChatMessage& m : t.messages) senders.push_back(m.sender);
        return senders;
      });
  return std::optional<ChatDownload>(std::move(download));
}

}  // namespace orvale::ingest
