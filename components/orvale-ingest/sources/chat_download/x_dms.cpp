/*
 * Reads an X data archive into one ChatDownload. read_account first takes the user's id and
 * display name from "account.js". parse_x_direct_messages then parses every direct-message file in
 * member-name order and groups the array elements by conversation id into ThreadBuilder states
 * held in a map. read_event turns each event of a conversation into participant additions, a title
 * or one message. A single ShortLinks, built per call, cuts the trailing shortener link from the
 * text of messages that carry media. Threads come out in conversation-id order, since the map is
 * walked at the end.
 */
#include "orvale-ingest/sources/chat_download/x_dms.hpp"

#include <algorithm>
#include <map>

#include "orvale-ingest/base/stop_program.hpp"
#include "orvale-ingest/sources/chat_download/json_fields.hpp"
#include "orvale-ingest/sources/chat_download/media_links.hpp"
#include "orvale-ingest/sources/chat_download/member_lists.hpp"
#include "orvale-ingest/sources/chat_download/thread_builder.hpp"
#include "orvale-ingest/text/download_members.hpp"
#include "orvale-ingest/text/html.hpp"
#include "orvale-ingest/text/pattern.hpp"
#include "orvale-ingest/text/unicode.hpp"
#include "orvale-ingest/text/unicode_properties.hpp"
#include "orvale-ingest/text/utf8.hpp"
#include "orvale-ingest/time/export_time.hpp"

namespace orvale::ingest {
namespace {

// The trailing short-link pattern around a host, every character of the host taken literally. The
// first match never starts inside a run of white space (one starting earlier in that run would come
// first), so the look-behind changes no match and spares the engine a retry at every position of a
// long run.
std::string short_link_pattern(std::string_view host) {
  std::string source = R"((?<!\s)\s*https://)";
  for (const char c : host) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       static_cast<unsigned char>(c) >= 0x80;
    // Any byte that is not an ASCII letter or digit and not part of a multi-byte character gets a
    // backslash, so "t.co" becomes t\.co and its dot matches only a dot.
    if (!plain) source += '\\';
    source += c;
  }
  source += R"(/\S+$)";
  return source;
}

// Where the white space before the last word of `text` begins; nothing when the text ends in white
// space (or is empty), where no link can end it.
std::optional<std::size_t> last_word_run_start(std::string_view text) {
  // The start of the code point that ends before `end`, and whether it is white space.
  const auto previous = [text](std::size_t end) {
    // Steps back over at most three continuation bytes, the longest tail a UTF-8 character can
    // have. The caller must pass end > 0.
    std::size_t begin = end - 1;
    while (begin > 0 && (static_cast<unsigned char>(text[begin]) & 0xC0) == 0x80 && end - begin < 4) --begin;
    const utf8::CodePoint cp = utf8::decode_at(text, begin);
    // A stray continuation byte reads as itself.
    if (begin + cp.length != end) return std::pair{end - 1, false};
    return std::pair{begin, unicode::is_white_space(cp.value)};
  };
  // The first loop walks back over the last word. If the last character is white space, or the
  // text is empty, `at` stays at the end and nothing is returned.
  std::size_t at = text.size();
  while (at > 0) {
    const auto [begin, space] = previous(at);
    if (space) break;
    at = begin;
  }
  if (at == text.size()) return std::nullopt;
  while (at > 0) {
    const auto [begin, space] = previous(at);
    if (!space) break;
    at = begin;
  }
  return at;
}

class ShortLinks {
 public:
  explicit ShortLinks(std::string_view host) : pattern_(short_link_pattern(host), "short-link pattern compiles") {}
  // Only the last word and the white space before it can hold a match that ends the text; there the
  // first place the link begins matches at once, so the work stays linear and the engine's limits
  // are never reached.
  std::string strip(std::string_view text) const {
    const auto from = last_word_run_start(text);
    // No last word means no link can end the text, so it is copied unchanged.
    if (!from) return std::string(text);
    // Only the suffix is searched, so match offsets are relative to *from. At position 0 of the
    // suffix the look-behind sees nothing before it and passes.
    const auto found = pattern_.find(text.substr(*from));
    // A run-time failure of the engine stops the program rather than returning the text unchanged.
    if (!found) stop_program("short-link pattern runs: " + found.error().message);
    if (!*found) return std::string(text);
    return std::string(text.substr(0, *from + (*found)->begin()));
  }

 private:
  Pattern pattern_;
};

// Group conversations live in files whose name, as member_file_name gives it, starts with
// "direct-messages-group". That decides a thread's kind.
bool is_group_file(std::string_view name) {
  const std::string_view file = member_file_name(name);
  return file.size() > 20 && file.starts_with("direct-messages-group");
}

// A null object yields null. This lets lookups chain, as in member_of(event.find("x"), "y"),
// without checks at each step.
const json::JsonValue* member_of(const json::JsonValue* object, std::string_view key) {
  return object ? object->find(key) : nullptr;
}

// Only a failed read of the member is an error. Bytes that are not valid UTF-8 or JSON give an
// empty optional, which callers skip.
ChatResult<std::optional<json::JsonDocument>> parse_member(const ChatMembers& members, std::size_t index) {
  auto bytes = members.bytes(index);
  if (!bytes) return std::unexpected(bytes.error());
  return parse_x_js_file(bytes->view());
}

// Only the first member whose file name is "account.js" is read. A missing file, an empty array or
// a blank accountId leaves `download` untouched and still succeeds. The display name is stored
// only together with an id.
ChatResult<void> read_account(const ChatMembers& members, ChatDownload& download) {
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (member_file_name(members.name(i)) != "account.js") continue;
    auto parsed = parse_member(members, i);
    if (!parsed) return std::unexpected(parsed.error());
    const auto* array = *parsed ? (*parsed)->as_array() : nullptr;
    if (!array || array->empty()) return {};
    const json::JsonValue* account = (*array)[0].find("account");
    const auto id = json_non_blank_string(member_of(account, "accountId"));
    if (!id) return {};
    download.self_id = std::string(*id);
    if (const auto name = json_non_blank_string(member_of(account, "accountDisplayName"))) {
      download.names.emplace(std::string(*id), normalized_trimmed(*name));
    }
    return {};
  }
  return {};
}

// Join events add participants from participantsJoin, or else from the joinConversation snapshot.
// Only the first non-blank conversationNameUpdate becomes the title. A message needs a non-blank
// senderId and a createdAt that parse_export_time accepts.
void read_event(const json::JsonValue& event, ThreadBuilder& state, const ShortLinks& short_links) {
  if (const json::JsonValue* join = event.find("participantsJoin")) {
    if (const json::JsonValue* ids = join->find("userIds")) {
      for (const std::string& id : string_elements(*ids)) state.add_participant(id);
    }
  } else if (const json::JsonValue* snapshot = member_of(event.find("joinConversation"), "participantsSnapshot")) {
    for (const std::string& id : string_elements(*snapshot)) state.add_participant(id);
  }
  if (!state.thread.title) {
    if (const auto name = json_non_blank_string(member_of(event.find("conversationNameUpdate"), "name"))) {
      state.thread.title = normalized_trimmed(*name);
    }
  }

  const json::JsonValue* create = event.find("messageCreate");
  const auto sender = json_non_blank_string(member_of(create, "senderId"));
  const auto created = json_non_blank_string(member_of(create, "createdAt"));
  if (!sender || !created) return;
  const auto sent_at = parse_export_time(*created);
  if (!sent_at) return;

  std::vector<std::string> media;
  if (const json::JsonValue* urls = create->find("mediaUrls")) media = string_elements(*urls);
  std::vector<std::string_view> links(media.begin(), media.end());
  // Any image link makes the message an image. No media at all makes it text. Media without an
  // image link makes it an attachment.
  const MessageKind kind = any_image_link(links) ? MessageKind::image
                           : media.empty()       ? MessageKind::text
                                                 : MessageKind::attachment;

  const auto given_id = json_non_blank_string(create->find("id"));
  // Without an id, the sent time in decimal seconds stands in as the id. Two such messages in the
  // same second therefore collide.
  std::string id = given_id ? std::string(*given_id) : std::to_string(*sent_at);
  // A repeated id drops the whole message. Its sender is then not added as a participant either,
  // though any join or title in the same event has already been applied.
  if (!state.ids.take(id)) return;

  std::string text;
  if (const auto written = json_non_blank_string(create->find("text"))) {
    std::string decoded = decode_html_entities(*written);
    // The trailing short link is cut only when the message has media, since only then does it
    // point at that media.
    if (!media.empty()) decoded = short_links.strip(decoded);
    text = normalized_trimmed(decoded);
  }
  state.add_participant(*sender);
  ChatMessage message;
  message.id = std::move(id);
  message.sender = std::string(*sender);
  message.text = std::move(text);
  message.sent_at = *sent_at;
  message.kind = kind;
  state.thread.messages.push_back(std::move(message));
}

}  // namespace

bool looks_like_x_direct_messages(const ChatMembers& members) {
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (is_x_dm_file(members.name(i))) return true;
  }
  return false;
}

bool is_x_export_member(std::string_view name) { return member_file_name(name) == "account.js" || is_x_dm_file(name); }

std::optional<json::JsonDocument> parse_x_js_file(std::string_view bytes) {
  if (!utf8::is_valid(bytes)) return std::nullopt;
  const std::size_t equals = bytes.find('=');
  std::string_view body = equals == std::string_view::npos ? bytes : bytes.substr(equals + 1);
  body = unicode::trim(body);
  while (body.ends_with(';')) body.remove_suffix(1);
  auto parsed = json::parse_json_value_text(body);
  if (!parsed) return std::nullopt;
  return std::move(*parsed);
}

std::string without_trailing_short_link(std::string_view text, std::string_view host) {
  return ShortLinks(host).strip(text);
}

ChatResult<ChatDownload> parse_x_direct_messages(const ChatMembers& members, const XReaderSettings& settings) {
  ChatDownload download;
  if (auto account = read_account(members, download); !account) return std::unexpected(account.error());

  std::vector<std::size_t> files;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (is_x_dm_file(members.name(i))) files.push_back(i);
  }
  // Files are ordered by member name, so a conversation split over several files gets its events
  // in file-name order. Being stable, equal names keep their member order.
  std::stable_sort(files.begin(), files.end(),
                   [&members](std::size_t a, std::size_t b) { return members.name(a) < members.name(b); });

  const ShortLinks short_links(settings.shortener_host);
  // std::less<> allows lookup with the string_view id, so a std::string is built only when a new
  // thread is created.
  std::map<std::string, ThreadBuilder, std::less<>> threads;
  for (const std::size_t file : files) {
    auto parsed = parse_member(members, file);
    if (!parsed) return std::unexpected(parsed.error());
    const auto* elements = *parsed ? (*parsed)->as_array() : nullptr;
    // A file whose content is not a JSON array is skipped rather than failing the download.
    if (!elements) continue;
    const bool group = is_group_file(members.name(file));
    for (const json::JsonValue& element : *elements) {
      const json::JsonValue* conversation = element.find("dmConversation");
      const auto id = json_non_blank_string(member_of(conversation, "conversationId"));
      if (!id) continue;
      auto found = threads.find(*id);
      // The first file a conversation appears in fixes its kind. Later files do not change it. A
      // direct thread also gets its participants from the conversation id through
      // conversation_id_participants.
      if (found == threads.end()) {
        found = threads.emplace(std::string(*id), ThreadBuilder{}).first;
        ThreadBuilder& state = found->second;
        state.thread.id = std::string(*id);
        state.thread.kind = group ? ThreadKind::group : ThreadKind::direct;
        if (!group) {
          for (const std::string& participant : conversation_id_participants(*id)) state.add_participant(participant);
        }
      }
      // `conversation` cannot be null here, because the id was just found inside it.
      const json::JsonValue* events = conversation->find("messages");
      const auto* list = events ? events->as_array() : nullptr;
      if (!list) continue;
      for (const json::JsonValue& event : *list) read_event(event, found->second, short_links);
    }
  }
  download.threads.reserve(threads.size());
  // Threads are moved out in map key order, so the result is sorted by conversation id whatever
  // the file order.
  for (auto& [id, state] : threads) download.threads.push_back(std::move(state.thread));
  return download;
}

}  // namespace orvale::ingest
