/*
 * Turns one thread of a finished chat download into a Conversation, and lets names the user typed
 * replace the download's names. The builder ranks the thread's senders through thread_senders,
 * caps the other participants and sorts them by id, and puts the user at participant 0. It then
 * maps each message's sender id to a participant position, and counts unsent, edited and blank
 * messages as it goes.
 */
#include "orvale-ingest/sources/chat_download/conversation.hpp"

#include <algorithm>
#include <unordered_map>

#include "orvale-ingest/sources/chat_download/detect.hpp"
#include "orvale-ingest/text/name_lists.hpp"
#include "orvale-ingest/text/normalize.hpp"
#include "orvale-ingest/text/unicode.hpp"

namespace orvale::ingest {
namespace {

// With the user, a conversation has at most 256 participants.
constexpr std::size_t kMostOtherParticipants = 255;

}  // namespace

// People whose id has no entry keep their current name, which may be none, and the order of
// download.people is unchanged.
void apply_chat_download_names(ChatDownloadImport& download, const std::map<std::string, std::string, std::less<>>& names) {
  for (ChatPerson& person : download.people) {
    const auto it = names.find(person.id);
    if (it == names.end()) continue;
    const std::string normalized = normalize_text(it->second);
    const std::string_view trimmed = unicode::trim(normalized);
    if (!trimmed.empty()) person.name = std::string(trimmed);
  }
}

ChatResult<Conversation> build_chat_download_conversation(const ChatDownloadImport& download,
                                                          std::string_view thread_id, std::string_view self_id) {
  const auto thread = std::find_if(download.threads.begin(), download.threads.end(),
                                   [thread_id](const ChatThread& t) { return t.id == thread_id; });
  if (thread == download.threads.end()) return std::unexpected(IngestError::EmptyConversation{});

  // Senders, most messages first, go ahead of the listed participants, so the cut to 255 below
  // takes from the tail of this ranking.
  std::vector<std::string> candidates = thread_senders(*thread);
  candidates.insert(candidates.end(), thread->participants.begin(), thread->participants.end());
  other_distinct_names(candidates, self_id);
  if (candidates.size() > kMostOtherParticipants) candidates.resize(kMostOtherParticipants);
  // This is checked before the user's own messages, so a thread with nobody else fails with
  // NoOtherParticipant even when the user wrote nothing.
  if (candidates.empty()) return std::unexpected(IngestError::NoOtherParticipant{});
  const bool user_wrote = std::any_of(thread->messages.begin(), thread->messages.end(),
                                      [self_id](const ChatMessage& m) { return m.sender == self_id && !m.unsent; });
  if (!user_wrote) return std::unexpected(IngestError::EmptyConversation{});
  // The sort comes only after the cut, so rank decides who is kept and id decides their order.
  std::sort(candidates.begin(), candidates.end());

  Conversation conversation;
  conversation.source = source_kind_of(download.app);
  conversation.participants.reserve(candidates.size() + 1);
  // Position 0 is the user, and a Message::sender of 0 below refers to it.
  conversation.participants.push_back(Person{true, {Handle::me()}, std::nullopt, false});
  // Both maps are keyed on views into download.people and candidates, which stay alive and
  // unchanged for the rest of this call.
  std::unordered_map<std::string_view, const ChatPerson*> people;
  people.reserve(download.people.size());
  for (const ChatPerson& p : download.people) people.try_emplace(p.id, &p);
  std::unordered_map<std::string_view, std::uint64_t> position;
  position.reserve(candidates.size());
  for (const std::string& id : candidates) {
    Person person{false, {Handle::raw(id)}, std::nullopt, false};
    if (const auto known = people.find(id); known != people.end()) person.name = known->second->name;
    // Each other id maps to its participant index, starting at 1 because the user holds 0.
    position.emplace(id, conversation.participants.size());
    conversation.participants.push_back(std::move(person));
  }

  // For example, app name "x", thread "7" and message "42" give the source id "x:7:42".
  const std::string prefix = std::string(chat_app_name(download.app)) + ":" + thread->id + ":";
  Edits edits;
  for (const ChatMessage& m : thread->messages) {
    const bool mine = m.sender == self_id;
    if (m.unsent) {
      // Unsent messages are only counted and never kept.
      ++(mine ? edits.unsent.own : edits.unsent.others);
      continue;
    }
    // This count comes before the sender and blank checks, so an edited message that is dropped
    // below still counts in edits.edited.
    if (m.edited) ++(mine ? edits.edited.own : edits.edited.others);
    std::uint64_t sender = 0;
    if (!mine) {
      const auto it = position.find(m.sender);
      // A sender outside the kept participants, such as one cut by the 255 limit, is counted as
      // blank from others and the message is dropped.
      if (it == position.end()) {
        ++conversation.blank.others;
        continue;
      }
      sender = it->second;
    }
    // Only text-kind messages need text, so an empty image or attachment message is kept.
    if (m.text.empty() && m.kind == MessageKind::text) {
      ++(mine ? conversation.blank.own : conversation.blank.others);
      continue;
    }
    Message message;
    message.source_id = prefix + m.id;
    message.sender = sender;
    message.sent_at = m.sent_at;
    message.text = m.text;
    message.kind = m.kind;
    conversation.messages.push_back(std::move(message));
  }
  if (conversation.messages.empty()) return std::unexpected(IngestError::EmptyConversation{});
  conversation.edits = edits;
  return conversation;
}

}  // namespace orvale::ingest
