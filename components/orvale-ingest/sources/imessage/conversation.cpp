/*
 * Reads one iMessage conversation into a `Conversation`. It first resolves the chats the reference
 * stands for and seeds `Participants` with their member handles. It then streams message rows
 * through `MessageReader`, which filters by date, counts left-out, unsent and edited messages,
 * picks each message's text, kind and sender, and appends what it keeps. Readers can add senders
 * to the shared `Participants`, so the tapback tally runs only after all messages are read and its
 * vectors cover every sender. Any row error aborts the whole read.
 */
#include "orvale-ingest/sources/imessage/conversation.hpp"

#include <set>

#include "orvale-ingest/order/model_order.hpp"
#include "orvale-ingest/sources/imessage/apple_time.hpp"
#include "orvale-ingest/sources/imessage/attachment_kind.hpp"
#include "orvale-ingest/sources/imessage/index.hpp"
#include "orvale-ingest/sources/imessage/participants.hpp"
#include "orvale-ingest/sources/imessage/reactions.hpp"
#include "orvale-ingest/sources/imessage/message_rows.hpp"
#include "orvale-ingest/sources/imessage/typedstream.hpp"
#include "orvale-ingest/text/unicode.hpp"
#include "orvale-ingest/text/normalize.hpp"

namespace orvale::ingest {
namespace {

// Normalised and trimmed, as every stored message text is.
std::string clean_text(std::string_view text) {
  std::string normalized = normalize_text(text);
  // `trimmed` is a view into `normalized`, so it must be copied out before `normalized` goes away;
  // when nothing was trimmed, the whole string is returned as it is.
  const auto trimmed = unicode::trim(normalized);
  if (trimmed.size() == normalized.size()) return normalized;
  return std::string(trimmed);
}

// Adds one to the user's side when `own` is true, otherwise to the others' side.
void count(CountPair& pair, bool own) { ++(own ? pair.own : pair.others); }

// `blank` counts every message left out (retracted, empty, or with a sender that cannot be told).
// `unsent` counts only retracted messages. `edited` counts edited messages, which are still kept.
struct Counters {
  CountPair blank, unsent, edited;
};

// Holds references only, so the source, range and participants must outlive it; `people_` grows as
// senders not yet seen appear.
class MessageReader {
 public:
  MessageReader(const MessagesSource& source, const DateRange& range, Participants& people)
      : source_(source), range_(range), people_(people) {}

  // Reads one row into `messages` or the counters.
  IngestResult<void> read(const MessageRow& row, std::vector<Message>& messages, Counters& counters) {
    auto date = row.date();
    if (!date) return std::unexpected(date.error());
    const UtcSecond sent_at = apple_time_to_unix(*date);
    // Rows outside the range are skipped without touching any counter.
    if (!range_.contains(sent_at)) return {};

    auto from_me = row.from_me();
    if (!from_me) return std::unexpected(from_me.error());
    const bool own = *from_me;

    auto retracted = row.retracted();
    if (!retracted) return std::unexpected(retracted.error());
    // A retracted row counts both as blank and as unsent, and is not stored.
    if (*retracted != 0) {
      count(counters.blank, own);
      count(counters.unsent, own);
      return {};
    }
    auto edited = row.edited();
    if (!edited) return std::unexpected(edited.error());
    // Edited messages are only counted here; reading goes on and the message is kept.
    if (*edited != 0) count(counters.edited, own);

    const auto body = row.body();
    std::string text;
    // A non-empty `text` column wins; otherwise the text decoded from the attributed body is used;
    // with neither, the text stays empty.
    if (const auto column = row.text(); column && !column->empty()) {
      text = clean_text(*column);
    } else if (body) {
      if (auto decoded = attributed_body_text(*body)) text = clean_text(*decoded);
    }

    auto has_attachment = row.has_attachment();
    if (!has_attachment) return std::unexpected(has_attachment.error());
    MessageKind kind = MessageKind::text;
    std::optional<std::string> audio_file;
    // The kind comes from the attachment summary and the audio column; the audio file name is kept
    // only when it is non-empty, and is stored only for voice messages.
    if (*has_attachment) {
      const auto attachments = split_attachment_summary(row.attachments());
      const AttachmentSummary* audio = nullptr;
      kind = attachment_message_kind(attachments, row.audio(), &audio);
      if (audio && audio->file_name && !audio->file_name->empty()) audio_file = *audio->file_name;
    } else if (text.empty()) {
      count(counters.blank, own);
      return {};
    }

    // Index 0 is the user, matching `reactor`, which also gives 0 for the user's own tapbacks.
    std::size_t sender = 0;
    if (!own) {
      auto handle_id = row.handle_id();
      if (!handle_id) return std::unexpected(handle_id.error());
      if (const auto handle = source_.handles->find(*handle_id); handle != source_.handles->end()) {
        sender = people_.add(handle->second);
      } else if (people_.size() == 2) {
        sender = 1;
      } else {
        count(counters.blank, false);
        return {};
      }
    }

    // A voice message's transcript is appended on a new line, and the joined text is cleaned
    // again.
    if (kind == MessageKind::voice && body) {
      if (const auto transcript = typedstream_audio_transcription(*body)) {
        text += '\n';
        text += *transcript;
        text = clean_text(text);
      }
    }

    // The guid is read only after every filter, so dropped rows never need one.
    auto guid = row.guid();
    if (!guid) return std::unexpected(guid.error());
    auto& message = messages.emplace_back();
    // 9 is the length of "imessage:".
    message.source_id.reserve(9 + guid->size());
    message.source_id = "imessage:";
    message.source_id += *guid;
    message.sender = sender;
    message.sent_at = sent_at;
    message.text = std::move(text);
    message.kind = kind;
    if (kind == MessageKind::voice) message.attachment = std::move(audio_file);
    return {};
  }

 private:
  const MessagesSource& source_;
  const DateRange& range_;
  Participants& people_;
};

// Who gave the tapback: the user, a participant by the handle's person, or participant 1 of a
// one-to-one conversation when the handle is unknown; nothing when it cannot be told.
std::optional<std::size_t> reactor(const MessagesSource& source, const Participants& people, bool own,
                                   std::int64_t handle_id) {
  if (own) return 0;
  if (const auto handle = source.handles->find(handle_id); handle != source.handles->end())
    return people.find(handle->second.person);
  if (people.size() == 2) return 1;
  return std::nullopt;
}

// Gives one `ReactionCounts` per participant, indexed as in `people`. Each in-range tapback adds
// one under its reaction name; tapbacks whose giver `reactor` cannot tell are dropped uncounted.
IngestResult<std::vector<ReactionCounts>> tally_reactions(const MessagesSource& source,
                                                            const std::vector<std::int64_t>& chats,
                                                            const DateRange& range, const Participants& people) {
  std::vector<ReactionCounts> tally(people.size());
  auto stmt = prepare_reaction_rows(source, chats);
  if (!stmt) return std::unexpected(stmt.error());
  auto read = sqlite::for_each_row(*stmt, [&](const sqlite::Row& raw) -> IngestResult<void> {
    const ReactionRow row(raw);
    auto date = row.date();
    if (!date) return std::unexpected(date.error());
    if (!range.contains(apple_time_to_unix(*date))) return {};
    auto from_me = row.from_me();
    if (!from_me) return std::unexpected(from_me.error());
    auto handle_id = row.handle_id();
    if (!handle_id) return std::unexpected(handle_id.error());
    auto type = row.type();
    if (!type) return std::unexpected(type.error());
    const auto who = reactor(source, people, *from_me, *handle_id);
    if (who) ++tally[*who][std::string(reaction_name(*type))];
    return {};
  });
  if (!read) return std::unexpected(read.error());
  return tally;
}

}  // namespace

IngestResult<Conversation> read_imessage_conversation(const MessagesSource& source, const ConversationRef& ref,
                                                        const DateRange& range) {
  auto chats = resolve_conversation_chats(source, ref);
  if (!chats) return std::unexpected(chats.error());

  // Member handles are gathered into an ordered set first. Duplicates across chats are then added
  // once, in ascending handle id order.
  Participants people(*source.names);
  std::set<std::int64_t> handle_ids;
  for (const auto id : *chats) {
    // `at` cannot miss: `resolve_conversation_chats` returns only ids present in `source.chats`.
    const auto& members = source.chats->at(id).handle_ids;
    handle_ids.insert(members.begin(), members.end());
  }
  for (const auto id : handle_ids) {
    if (const auto handle = source.handles->find(id); handle != source.handles->end()) people.add(handle->second);
  }

  // The probed columns choose the SQL and also decide, at the end, whether edit counts are
  // reported.
  auto columns = probe_message_columns(source);
  if (!columns) return std::unexpected(columns.error());
  auto stmt = prepare_message_rows(source, *chats, *columns);
  if (!stmt) return std::unexpected(stmt.error());

  std::vector<Message> messages;
  Counters counters;
  MessageReader reader(source, range, people);
  auto read = sqlite::for_each_row(
      *stmt, [&](const sqlite::Row& row) { return reader.read(MessageRow(row), messages, counters); });
  if (!read) return std::unexpected(read.error());
  // Counted-but-dropped rows do not make a conversation; with no kept message the read fails.
  if (messages.empty()) return std::unexpected(IngestError::EmptyConversation{});
  // The rows may come from several chats, so time order is made here.
  sort_messages_by_time(messages);

  // Must follow the message read, since readers may have added participants the tally has to
  // cover.
  auto tally = tally_reactions(source, *chats, range, people);
  if (!tally) return std::unexpected(tally.error());

  Conversation conversation;
  conversation.source = SourceKind::imessage;
  conversation.participants = std::move(people).take();
  conversation.messages = std::move(messages);
  conversation.reactions = std::move(*tally);
  conversation.blank = counters.blank;
  // Edit and unsend counts are set only when the database has the edit columns; otherwise `edits`
  // keeps its default.
  if (columns->edits) conversation.edits = Edits{counters.edited, counters.unsent};
  return conversation;
}

}  // namespace orvale::ingest
