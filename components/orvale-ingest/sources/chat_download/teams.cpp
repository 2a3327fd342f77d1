/*
 * Reads a Teams or Skype personal export into a ChatDownload and turns Teams message bodies into
 * plain text. read_teams_export parses the JSON, takes the user's id and hands each conversation
 * to read_conversation. That function decides direct or group, sets participants and title, and
 * passes each message element to read_message. All conversations share download.names:
 * direct-conversation display names overwrite it, while per-message display names only fill gaps.
 * Bodies go through clean_teams_content, where remove_quotes cuts quotes and e_m markers and
 * mark_mentions turns mention tags into "@" before any HTML is reduced; each scan keeps one
 * NextTagEnd so its searches for ">" stay linear.
 */
#include "orvale-ingest/sources/chat_download/teams.hpp"

#include <algorithm>
#include <array>

#include "orvale-ingest/json/value.hpp"
#include "orvale-ingest/sources/chat_download/json_fields.hpp"
#include "orvale-ingest/sources/chat_download/member_finders.hpp"
#include "orvale-ingest/sources/chat_download/member_lists.hpp"
#include "orvale-ingest/sources/chat_download/members.hpp"
#include "orvale-ingest/sources/chat_download/unique_ids.hpp"
#include "orvale-ingest/text/html.hpp"
#include "orvale-ingest/text/tag_scan.hpp"
#include "orvale-ingest/time/export_time.hpp"

// The body clean-up stands for the patterns
//   (?is)<quote\b.*?</quote\s*>|<legacyquote\b.*?</legacyquote\s*>|<e_m\b[^>]*/?>(?:</e_m>)?
//   (?i)<at\b[^>]*>
// read with Unicode classes and case folding, written as scanners: a backtracking engine is
// quadratic on the lazy quotes, and on many "<at" without a ">", of a hostile body.
namespace orvale::ingest {
namespace {

using tag_scan::ClosingTag;
using tag_scan::match_name;
using tag_scan::may_start;
using tag_scan::npos;
using tag_scan::word_ends_at;

// The first ">" at or after a position, asked with growing positions: linear overall.
class NextTagEnd {
 public:
  // Searches again only when the cache cannot answer: nothing searched yet, a start before the
  // last one, or a found ">" now behind from. Otherwise found_ still holds the first ">" at or
  // after from. A cached npos stays right, since no ">" follows searched_ and so none follows a
  // later from. Example: with a ">" at 9, calls from 2, then 5, then 9 search once; a call from 10
  // searches again from 10.
  std::size_t after(std::string_view s, std::size_t from) noexcept {
    if (searched_ == npos || from < searched_ || (found_ != npos && found_ < from)) {
      searched_ = from;
      found_ = s.find('>', from);
    }
    return found_;
  }

 private:
  // Start of the last real search; npos until the first call.
  std::size_t searched_ = npos;
  // First ">" at or after searched_, or npos when there is none.
  std::size_t found_ = npos;
};

// `<name\b` at `i` (which holds "<"): the byte after the name, or npos.
std::size_t match_open_tag(std::string_view s, std::size_t i, std::string_view name) noexcept {
  // Stands for "<name\b": a first-character test, then the whole name, then a word boundary, so
  // "<attach" is no at tag and "<quoted" no quote tag. name must not be empty, as name[0] is read.
  if (!may_start(s, i + 1, name[0])) return npos;
  const std::size_t after = match_name(s, i + 1, name);
  return after != npos && word_ends_at(s, after) ? after : npos;
}

void remove_quotes(std::string& buffer) {
  // The two ClosingTag objects and tag_end live for the whole replace_tag_matches scan, so
  // whatever state they keep carries from one "<" to the next; every match is replaced by nothing.
  std::array<ClosingTag, 2> quotes{ClosingTag("quote"), ClosingTag("legacyquote")};
  NextTagEnd tag_end;
  // Called with the position i of each "<"; returns the end of the match starting there, or npos,
  // trying the alternatives quote, legacyquote, e_m in that order.
  tag_scan::replace_tag_matches(buffer, "", [&](std::string_view s, std::size_t i) {
    for (ClosingTag& quote : quotes) {
      const std::size_t after = match_open_tag(s, i, quote.name());
      if (after == npos) continue;
      // An opening quote without its closing tag is no match, as with the lazy pattern. The other
      // names cannot match the same text, so npos follows.
      if (const auto end = quote.end_after(s, after)) return *end;
    }
    const std::size_t after = match_open_tag(s, i, "e_m");
    const std::size_t close = after == npos ? npos : tag_end.after(s, after);
    if (close == npos) return npos;
    // An optional "</e_m>" right after.
    if (s.substr(close + 1, 2) == "</") {
      const std::size_t name_end = match_name(s, close + 3, "e_m");
      if (name_end != npos && name_end < s.size() && s[name_end] == '>') return name_end + 1;
    }
    return close + 1;
  });
}

// Replaces each opening at tag, up to its first ">", with "@"; the name and the closing tag stay,
// so <at id="0">Ann</at> becomes @Ann</at>. On a body with many "<at" and no ">", tag_end's cached
// npos answers every later call without a new search.
void mark_mentions(std::string& buffer) {
  NextTagEnd tag_end;
  tag_scan::replace_tag_matches(buffer, "@", [&tag_end](std::string_view s, std::size_t i) {
    const std::size_t after = match_open_tag(s, i, "at");
    const std::size_t close = after == npos ? npos : tag_end.after(s, after);
    return close == npos ? npos : close + 1;
  });
}

// A known messagetype value, the MessageKind it maps to and whether its content is read as text.
struct MessageType {
  std::string_view name;
  MessageKind kind;
  bool has_text;
};
// Looked up by exact, case-sensitive name; a message of any other type is dropped. Image and
// attachment types keep an empty text.
constexpr MessageType kMessageTypes[] = {
    {"Text", MessageKind::text, true},
    {"RichText", MessageKind::text, true},
    {"RichText/Html", MessageKind::text, true},
    {"RichText/UriObject", MessageKind::image, false},
    {"RichText/Media_Album", MessageKind::image, false},
    {"RichText/Media_Card", MessageKind::attachment, false},
    {"RichText/Media_Video", MessageKind::attachment, false},
    {"RichText/Media_AudioMsg", MessageKind::attachment, false},
    {"RichText/Media_GenericFile", MessageKind::attachment, false},
    {"RichText/Location", MessageKind::attachment, false},
    {"RichText/Contacts", MessageKind::attachment, false},
};

// Bots and system accounts, never a participant or a sender.
bool is_service_id(std::string_view id) noexcept { return id.starts_with("28:") || id.starts_with("48:"); }

// Participant ids from threadProperties.members, given either as a JSON array or as a string
// holding one. An absent list, any other value or an unparsable string yields none.
std::vector<std::string> member_ids(const json::JsonValue& properties) {
  const json::JsonValue* members = properties.find("members");
  if (!members) return {};
  if (members->as_array()) return string_elements(*members);
  // Some exports write the member list as a JSON array inside a string.
  if (const auto text = json_string(members)) {
    auto listed = json::parse_json_string_list(*text);
    if (listed) return std::move(*listed);
  }
  return {};
}

// Drops the element, leaving thread and names untouched, when from is missing or blank, the sender
// is a service id, messagetype is missing or unlisted, or originalarrivaltime is missing or no RFC
// 3339 time. All these checks come before anything is recorded.
void read_message(const json::JsonValue& element, ChatThread& thread, ThreadMessageIds& ids, NameTable& names) {
  const auto from = json_non_blank_string(element.find("from"));
  if (!from) return;
  const std::string_view sender = member_file_name(*from);
  if (is_service_id(sender)) return;
  const auto type_name = json_string(element.find("messagetype"));
  if (!type_name) return;
  const auto type = std::find_if(std::begin(kMessageTypes), std::end(kMessageTypes),
                                 [&](const MessageType& t) { return t.name == *type_name; });
  if (type == std::end(kMessageTypes)) return;
  const auto arrival = json_non_blank_string(element.find("originalarrivaltime"));
  const auto sent_at = arrival ? parse_rfc3339_time(*arrival) : std::nullopt;
  if (!sent_at) return;

  // The first non-blank display name seen for a sender wins. A name already set, such as a direct
  // conversation's own, is not overwritten here, and a name that normalises to empty is not
  // stored.
  if (const auto shown = json_non_blank_string(element.find("displayName")); shown && !names.contains(sender)) {
    std::string name = normalized_trimmed(*shown);
    if (!name.empty()) names.emplace(std::string(sender), std::move(name));
  }
  ChatMessage message;
  if (const json::JsonValue* properties = element.find("properties"); properties && properties->as_object()) {
    // A deletetime marks the message unsent, which rules out edited even when edittime is also
    // present. A properties value that is no object sets neither.
    message.unsent = properties->find("deletetime") != nullptr;
    message.edited = !message.unsent && properties->find("edittime") != nullptr;
  }
  if (type->has_text) {
    // Only text types read content; a missing or blank content leaves the text empty, as for
    // media.
    if (const auto content = json_non_blank_string(element.find("content"))) message.text = clean_teams_content(*content);
  }
  const auto id = json_non_blank_string(element.find("id"));
  // ids belongs to this thread alone, so take_unique sees only this thread's ids; a missing or
  // blank id passes "m".
  message.id = ids.take_unique(std::string(id.value_or("m")));
  message.sender = std::string(sender);
  message.sent_at = *sent_at;
  message.kind = type->kind;
  thread.messages.push_back(std::move(message));
}

// Conversations with no non-blank id or a service id are skipped entirely; every other one is
// pushed, even with no messages.
void read_conversation(const json::JsonValue& conversation, ChatDownload& download) {
  const auto id = json_non_blank_string(conversation.find("id"));
  if (!id || is_service_id(*id)) return;
  ChatThread thread;
  // The thread id goes through member_file_name, the same mapping read_message applies to senders.
  thread.id = std::string(member_file_name(*id));
  const json::JsonValue* properties = conversation.find("threadProperties");
  // A threadProperties value that is no object counts as absent.
  if (properties && !properties->as_object()) properties = nullptr;
  const auto display_name = json_non_blank_string(conversation.find("displayName"));
  // A conversation is a group when an object threadProperties exists or its id starts with "19:".
  // A "19:" conversation without properties becomes a group with no listed participants, titled
  // from displayName alone.
  if (properties || id->starts_with("19:")) {
    thread.kind = ThreadKind::group;
    if (properties) thread.participants = teams_participant_ids(member_ids(*properties));
    auto topic = properties ? json_non_blank_string(properties->find("topic")) : std::nullopt;
    // The topic is preferred and displayName is the fallback; a title that normalises to empty
    // stays unset.
    if (!topic) topic = display_name;
    if (topic) {
      std::string title = normalized_trimmed(*topic);
      if (!title.empty()) thread.title = std::move(title);
    }
  } else {
    thread.kind = ThreadKind::direct;
    // A direct conversation's only listed participant is the thread id itself, and its display
    // name overwrites any earlier name for that id.
    thread.participants.push_back(thread.id);
    if (display_name) {
      std::string name = normalized_trimmed(*display_name);
      if (!name.empty()) download.names.insert_or_assign(thread.id, std::move(name));
    }
  }
  const json::JsonValue* list = conversation.find("MessageList");
  // A missing or non-array MessageList leaves the thread without messages. Both reservations use
  // the element count, an upper bound on what read_message keeps.
  if (const auto* messages = list ? list->as_array() : nullptr) {
    ThreadMessageIds ids;
    ids.reserve(messages->size());
    thread.messages.reserve(messages->size());
    for (const auto& element : *messages) read_message(element, thread, ids, download.names);
  }
  download.threads.push_back(std::move(thread));
}

}  // namespace

std::string remove_teams_quotes(std::string_view content) {
  std::string body(content);
  remove_quotes(body);
  return body;
}

std::string mark_teams_mentions(std::string_view content) {
  std::string body(content);
  mark_mentions(body);
  return body;
}

// Runs both scans in place on one copy, quotes first, then mentions. When no "<" is left,
// html_to_plain_text is skipped and only character references are decoded. Example:
// <quote>old</quote>Hi <at id="1">Ann</at> is Hi @Ann</at> before the HTML step.
std::string clean_teams_content(std::string_view content) {
  std::string body(content);
  remove_quotes(body);
  mark_mentions(body);
  const std::string plain = body.find('<') != std::string::npos ? html_to_plain_text(body) : decode_html_entities(body);
  return normalized_trimmed(plain);
}

std::optional<ChatDownload> read_teams_export(std::string_view bytes) {
  // A leading UTF-8 byte order mark is dropped before parsing.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  auto root = json::parse_json_value_bytes(bytes);
  if (!root) return std::nullopt;
  const json::JsonValue* conversations = root->find("conversations");
  const auto* array = conversations ? conversations->as_array() : nullptr;
  // Unparsable bytes, or a root without a conversations array, mean no Teams export; an empty
  // array still gives a download with no threads.
  if (!array) return std::nullopt;
  ChatDownload download;
  // self_id goes through member_file_name like sender ids and stays unset without a non-blank
  // userId.
  if (const auto user = json_non_blank_string(root->find("userId"))) download.self_id = std::string(member_file_name(*user));
  download.threads.reserve(array->size());
  for (const auto& conversation : *array) read_conversation(conversation, download);
  return download;
}

}  // namespace orvale::ingest
