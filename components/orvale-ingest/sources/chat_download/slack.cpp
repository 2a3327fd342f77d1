/*
 * Reads a Slack-layout export into threads. `SlackReader` reads in a fixed order: users.json, to
 * learn names and bot ids; then the conversation lists, which key each channel by folder; then
 * every day file under the root, in name order. Each message goes into the thread of its folder,
 * and markup in the texts is rewritten only at the end, once every name is known. The free
 * functions give the detection steps the day-file test, the export probe, list-member lookup and
 * name and text cleaning.
 */
#include "orvale-ingest/sources/chat_download/slack.hpp"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "orvale-ingest/base/stop_program.hpp"
#include "orvale-ingest/sources/chat_download/json_fields.hpp"
#include "orvale-ingest/sources/chat_download/member_finders.hpp"
#include "orvale-ingest/sources/chat_download/member_lists.hpp"
#include "orvale-ingest/sources/chat_download/unique_ids.hpp"
#include "orvale-ingest/text/decimal.hpp"
#include "orvale-ingest/text/file_kind.hpp"
#include "orvale-ingest/text/html.hpp"
#include "orvale-ingest/text/pattern.hpp"

namespace orvale::ingest {
namespace {

const Pattern& day_file_pattern() {
  // Whole-name match of four, two and two digits joined by hyphens, then ".json", such as
  // "2021-03-04.json".
  static const Pattern pattern(R"(^\d{4}-\d{2}-\d{2}\.json$)", "Slack day-file pattern compiles");
  return pattern;
}

const Pattern& markup_pattern() {
  // Matches one angle-bracketed span with no bracket inside it; group 1 is the text between the
  // brackets, such as "@U1|bob" in "<@U1|bob>".
  static const Pattern pattern("<([^<>]*)>", "Slack markup pattern compiles");
  return pattern;
}

// Neither pattern can backtrack far enough to reach a match limit; only memory can fail.
[[noreturn]] void stop_on_engine_error(std::string_view what, const PatternError& error) {
  // Passes the message on to `stop_program`; the function never returns.
  stop_program(std::string(what) + ": " + error.message);
}

struct SlackChannel {
  // The folder or id key that finds a channel lives in `channels_`, not here; `id` becomes the
  // thread id.
  std::string id;
  std::optional<std::string> title;
  std::vector<std::string> participants;
  ThreadKind kind = ThreadKind::channel;
};

struct ThreadState {
  ChatThread thread;
  // `ids` holds the ts values already taken in this thread, so a repeated day is read only once.
  ThreadMessageIds ids;
};

// The conversation lists in the order they are read; a later entry for a folder replaces an
// earlier one, so a private channel owns a folder that a public one of the same name also names.
struct ConversationList {
  std::string_view file;
  ThreadKind kind;
  // When set, the entry's "name" keys the channel, matching the folder of its day files; otherwise
  // the entry's id is the key.
  bool name_is_folder;
  // When set, the name also becomes the thread title.
  bool name_is_title;
};
constexpr ConversationList kConversationLists[] = {
    {"channels.json", ThreadKind::channel, true, true},
    {"groups.json", ThreadKind::private_, true, true},
    {"mpims.json", ThreadKind::group, true, false},
    {"dms.json", ThreadKind::direct, false, false},
};

// Messages with a subtype not listed here are dropped; a message without a subtype is read.
constexpr std::string_view kReadSubtypes[] = {"file_share", "me_message", "reply_broadcast", "thread_broadcast"};

std::string_view strip_leading(std::string_view text, char c) {
  while (text.starts_with(c)) text.remove_prefix(1);
  return text;
}

void append_markup(std::string& out, std::string_view inner, const NameTable& names) {
  // With a '|', the label is shown: "<@U1|alice>" becomes "@alice" and "<#C1|general>" becomes
  // "#general"; any other target shows the label as written.
  if (const std::size_t bar = inner.find('|'); bar != std::string_view::npos) {
    const std::string_view target = inner.substr(0, bar);
    const std::string_view label = inner.substr(bar + 1);
    if (target.starts_with('@')) {
      out += '@';
      out += strip_leading(label, '@');
    } else if (target.starts_with('#')) {
      out += '#';
      out += strip_leading(label, '#');
    } else {
      out += label;  // an empty target, a special mention or a link
    }
    return;
  }
  if (inner.starts_with('@')) {
    // Without a label, a user id is looked up in `names`: "@U1" shows the known name, or
    // "@someone" when the id is unknown.
    const auto name = names.find(inner.substr(1));
    out += '@';
    out += name == names.end() ? std::string_view("someone") : strip_leading(name->second, '@');
  } else if (inner.starts_with('!')) {
    const std::string_view special = inner.substr(1);
    out += '@';
    // A special mention keeps its word up to the first '^': "!subteam^S1" becomes "@subteam".
    out += special.substr(0, special.find('^'));
  } else if (inner.starts_with('#')) {
    out += "#channel";
  } else if (inner.starts_with("mailto:")) {
    // Drops the "mailto:" prefix (7 characters) and keeps the rest.
    out += inner.substr(7);
  } else {
    out += inner;
  }
}

std::string clean_text(std::string_view text, const NameTable& names, PatternMatcher& markup) {
  // Works on the raw text, so entities are decoded only after markup is replaced; an encoded
  // "&lt;" is never taken for markup.
  std::string out;
  std::size_t copied = 0;
  for (;;) {
    const auto found = markup.match(text, copied);
    if (!found) stop_on_engine_error("Slack markup pattern runs", found.error());
    if (!*found) break;
    const std::string_view whole = *markup.group(0);
    // The group views into `text`, so the match offset comes from subtracting the pointers.
    const auto begin = static_cast<std::size_t>(whole.data() - text.data());
    out.append(text.substr(copied, begin - copied));
    append_markup(out, *markup.group(1), names);
    copied = begin + whole.size();  // a match is never empty
  }
  // The tail after the last match, or the whole text when nothing matched.
  out.append(text.substr(copied));
  return normalized_trimmed(decode_html_entities(out));
}

// The seconds before the first "." of a message's ts.
std::optional<UtcSecond> ts_seconds(std::string_view ts) {
  // "1600000000.000200" gives 1600000000; a part that `parse_strict_decimal` rejects gives
  // nothing, and the message is dropped.
  return parse_strict_decimal(ts.substr(0, ts.find('.')));
}

bool is_image_file(const json::JsonValue& file) {
  // An "image/" mimetype decides first; otherwise the file's name is tested.
  const auto mimetype = json_non_blank_string(file.find("mimetype"));
  if (mimetype && mimetype->starts_with("image/")) return true;
  const auto name = json_non_blank_string(file.find("name"));
  return name && is_image_file_name(*name);
}

MessageKind message_kind(const json::JsonValue& message) {
  const json::JsonValue* files = message.find("files");
  const auto* array = files ? files->as_array() : nullptr;
  // No "files" array, or an empty one, means text; any image file makes it an image; any other
  // file makes it an attachment.
  if (!array || array->empty()) return MessageKind::text;
  return std::any_of(array->begin(), array->end(), is_image_file) ? MessageKind::image : MessageKind::attachment;
}

class SlackReader {
 public:
  // `root_` is the prefix that every member name is matched and cut against.
  explicit SlackReader(const ChatMembers& members) : members_(members), root_(find_slack_root(members)) {}

  ChatResult<ChatDownload> read() {
    // Users and conversation lists must be read before any day file, because `thread_of_folder`
    // and `read_message` depend on `bots_`, `names_` and `channels_`.
    if (auto users = read_users(); !users) return std::unexpected(users.error());
    if (auto lists = read_conversation_lists(); !lists) return std::unexpected(lists.error());
    std::vector<std::size_t> day_files;
    for (std::size_t i = 0; i < members_.size(); ++i) {
      if (is_slack_day_file(members_.name(i), root_)) day_files.push_back(i);
    }
    // Sorting by full name keeps each folder's days together and in ascending date order, so
    // messages are appended in time order.
    std::stable_sort(day_files.begin(), day_files.end(),
                     [this](std::size_t a, std::size_t b) { return members_.name(a) < members_.name(b); });
    for (const std::size_t index : day_files) {
      if (auto read = read_day_file(index); !read) return std::unexpected(read.error());
    }

    // Last, so that a mention of a user named only by a later file's profile still finds the name.
    PatternMatcher markup(markup_pattern());
    ChatDownload download;
    download.threads.reserve(threads_.size());
    // Threads come out in id order, since `threads_` is a `std::map`.
    for (auto& [id, state] : threads_) {
      for (ChatMessage& message : state.thread.messages) message.text = clean_text(message.text, names_, markup);
      download.threads.push_back(std::move(state.thread));
    }
    download.names = std::move(names_);
    return download;
  }

 private:
  ChatResult<void> read_users() {
    // A missing users.json gives an empty document, which is not an array, so nothing is read.
    auto users = read_json_list_member(members_, root_, "users.json");
    if (!users) return std::unexpected(users.error());
    const auto* array = users->as_array();
    if (!array) return {};
    for (const auto& user : *array) {
      const auto id = json_non_blank_string(user.find("id"));
      if (!id) continue;
      const json::JsonValue* is_bot = user.find("is_bot");
      const bool* bot = is_bot ? is_bot->as_bool() : nullptr;
      // A user counts as a bot when "is_bot" is true or its id is "USLACKBOT"; a bot still gets
      // its name recorded.
      if ((bot && *bot) || *id == "USLACKBOT") bots_.emplace(*id);
      // A later entry with the same id overwrites the earlier name.
      if (auto name = slack_user_name(user)) names_.insert_or_assign(std::string(*id), std::move(*name));
    }
    return {};
  }

  ChatResult<void> read_conversation_lists() {
    for (const ConversationList& list : kConversationLists) {
      // A missing list file is skipped, but an unreadable one fails the whole read.
      auto entries = read_json_list_member(members_, root_, list.file);
      if (!entries) return std::unexpected(entries.error());
      const auto* array = entries->as_array();
      if (!array) continue;
      for (const auto& entry : *array) {
        const auto id = json_non_blank_string(entry.find("id"));
        if (!id) continue;
        // Entries from lists whose name is not a folder are keyed by id, so their "name" is never
        // read.
        const auto name = list.name_is_folder ? json_non_blank_string(entry.find("name")) : std::nullopt;
        SlackChannel channel;
        channel.id = std::string(*id);
        if (name && list.name_is_title) channel.title = std::string(*name);
        const json::JsonValue* members = entry.find("members");
        if (members) channel.participants = string_elements(*members);
        channel.kind = list.kind;
        std::string key(name ? *name : *id);
        // A later entry with the same key replaces the earlier one, as the list order above
        // intends.
        channels_.insert_or_assign(std::move(key), std::move(channel));
      }
    }
    return {};
  }

  // A listed folder uses its channel. An unlisted folder that starts with 'D', is longer than 8
  // characters and has no '-' becomes an untitled direct thread; any other unlisted folder becomes
  // a channel titled with the folder name. Threads are keyed by channel id, so two folders with
  // the same id share one thread.
  ThreadState& thread_of_folder(std::string_view folder) {
    SlackChannel unlisted;
    const SlackChannel* channel = nullptr;
    if (const auto it = channels_.find(folder); it != channels_.end()) {
      channel = &it->second;
    } else {
      // A direct conversation missing from dms.json still has a "D…" id for a folder name.
      unlisted.id = std::string(folder);
      if (folder.starts_with('D') && folder.size() > 8 && folder.find('-') == std::string_view::npos) {
        unlisted.kind = ThreadKind::direct;
      } else {
        unlisted.kind = ThreadKind::channel;
        unlisted.title = std::string(folder);
      }
      channel = &unlisted;
    }
    auto [it, added] = threads_.try_emplace(channel->id);
    if (added) {
      ChatThread& thread = it->second.thread;
      thread.id = channel->id;
      // Bots are removed from the participants. This happens only when the thread is created, so
      // later folders of the same id do not change it.
      thread.participants = remove_texts_in_set(channel->participants, bots_);
      thread.title = channel->title;
      thread.kind = channel->kind;
    }
    return it->second;
  }

  ChatResult<void> read_day_file(std::size_t index) {
    // `is_slack_day_file` guarantees the root prefix. With root "export/",
    // "export/general/2021-01-02.json" gives folder "general", and a nested path keeps its inner
    // slashes.
    const std::string_view relative = std::string_view(members_.name(index)).substr(root_.size());
    const std::size_t slash = relative.rfind('/');
    if (slash == std::string_view::npos) return {};  // a day file directly in the root belongs to no folder
    ThreadState& state = thread_of_folder(relative.substr(0, slash));
    json::JsonDocument day;
    {
      auto bytes = members_.bytes(index);
      if (!bytes) return std::unexpected(bytes.error());
      auto parsed = json::parse_json_value_bytes(bytes->view());
      // A day file that does not parse is skipped without an error.
      if (!parsed) return {};
      day = std::move(*parsed);
    }  // the bytes are released before reading
    const auto* array = day.as_array();
    if (!array) return {};
    for (const auto& element : *array) read_message(element, state);
    return {};
  }

  void read_message(const json::JsonValue& element, ThreadState& state) {
    // A missing "type" is accepted; any type other than "message" drops the element.
    if (const auto type = json_non_blank_string(element.find("type")); type && *type != "message") return;
    if (const auto subtype = json_non_blank_string(element.find("subtype"));
        subtype && std::find(std::begin(kReadSubtypes), std::end(kReadSubtypes), *subtype) == std::end(kReadSubtypes)) {
      return;
    }
    const auto user = json_non_blank_string(element.find("user"));
    // Messages with a blank or missing "user", or from a known bot, are dropped.
    if (!user || bots_.contains(std::string(*user))) return;
    const json::JsonValue* profile = element.find("user_profile");
    // A message with "bot_id" is kept only when it carries a "user_profile".
    if (element.find("bot_id") && !profile) return;
    // A profile name only fills a gap, so a name from users.json always wins.
    if (profile && !names_.contains(*user)) {
      if (auto name = slack_user_name(*profile)) names_.emplace(std::string(*user), std::move(*name));
    }
    const auto ts = json_non_blank_string(element.find("ts"));
    const auto sent_at = ts ? ts_seconds(*ts) : std::nullopt;
    if (!sent_at) return;
    if (!state.ids.take(*ts)) return;  // an export that repeats a day: the first copy stays

    ChatMessage message;
    message.id = std::string(*ts);
    message.sender = std::string(*user);
    // The raw text is kept here; `read` cleans it once every name is known. A missing or
    // non-string text gives an empty string.
    message.text = std::string(json_string(element.find("text")).value_or(std::string_view()));
    message.sent_at = *sent_at;
    // Any "edited" member counts, whatever its value.
    message.edited = element.find("edited") != nullptr;
    message.kind = message_kind(element);
    state.thread.messages.push_back(std::move(message));
  }

  const ChatMembers& members_;
  std::string root_;
  std::unordered_set<std::string> bots_;
  NameTable names_;
  std::map<std::string, SlackChannel, std::less<>> channels_;
  std::map<std::string, ThreadState, std::less<>> threads_;
};

}  // namespace

bool is_slack_day_file_name(std::string_view file_name) {
  const auto matched = day_file_pattern().matches(file_name);
  // Pattern matching failing at all stops the program instead of returning false.
  if (!matched) stop_on_engine_error("Slack day-file pattern runs", matched.error());
  return *matched;
}

bool looks_like_slack_export(const ChatMembers& members) {
  for (std::size_t i = 0; i < members.size(); ++i) {
    const std::string& name = members.name(i);
    // Requires a slash in the member name, so a day file at the top level does not count.
    if (name.find('/') != std::string::npos && is_slack_day_file_name(member_file_name(name))) return true;
  }
  return false;
}

bool is_slack_day_file(std::string_view name, std::string_view root) {
  // The member must sit under `root` and have a day-file name; it may be any depth below the root.
  return name.starts_with(root) && is_slack_day_file_name(member_file_name(name));
}

ChatResult<json::JsonDocument> read_json_list_member(const ChatMembers& members, std::string_view root,
                                                     std::string_view file_name) {
  for (std::size_t i = 0; i < members.size(); ++i) {
    const std::string_view name = members.name(i);
    // The size check together with the prefix and the suffix means the name must equal root plus
    // file_name exactly.
    if (name.size() != root.size() + file_name.size() || !name.starts_with(root) || !name.ends_with(file_name)) {
      continue;
    }
    auto bytes = members.bytes(i);
    if (!bytes) return std::unexpected(bytes.error());
    auto parsed = json::parse_json_value_bytes(bytes->view());
    // The first exact match decides: if it does not parse, the result is an empty document rather
    // than an error, and no later member is tried.
    if (!parsed) break;
    return std::move(*parsed);
  }
  // No matching member also gives an empty document.
  return json::JsonDocument();
}

std::optional<std::string> slack_user_name(const json::JsonValue& user) {
  const json::JsonValue* profile = user.find("profile");
  // A "profile" that is not an object is ignored.
  if (profile && !profile->as_object()) profile = nullptr;
  const json::JsonValue* candidates[] = {
      profile ? profile->find("real_name") : nullptr,
      user.find("real_name"),
      profile ? profile->find("display_name") : nullptr,
      user.find("name"),
  };
  // The first candidate that is a non-blank string decides. If normalising leaves nothing, the
  // result is nothing, and the later candidates are not tried.
  for (const json::JsonValue* candidate : candidates) {
    const auto name = json_non_blank_string(candidate);
    if (!name) continue;
    std::string shown = normalized_trimmed(*name);
    if (shown.empty()) return std::nullopt;  // nothing but characters that normalising drops
    return shown;
  }
  return std::nullopt;
}

std::string clean_slack_text(std::string_view text, const NameTable& names) {
  // Builds a fresh matcher on each call.
  PatternMatcher markup(markup_pattern());
  return clean_text(text, names, markup);
}

ChatResult<ChatDownload> read_slack_export(const ChatMembers& members) { return SlackReader(members).read(); }

}  // namespace orvale::ingest
