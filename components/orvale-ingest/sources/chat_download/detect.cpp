/*
 * Recognises which chat service a download's members come from by trying service tests in a fixed
 * order, runs the first matching reader, and finishes its result. The readers for SMS, Slack,
 * Teams, X, LinkedIn and Discord come from ChatDownloadReaders and are skipped when empty;
 * Messenger, Instagram, Snapchat and Telegram are read by direct calls. finish_chat_download drops
 * empty threads, sorts messages and threads, adds senders to participants, and builds the people
 * list ranked by messages sent across the whole download. thread_senders uses the same ranking
 * inside one thread.
 */
#include "orvale-ingest/sources/chat_download/detect.hpp"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "orvale-ingest/sources/chat_download/discord.hpp"
#include "orvale-ingest/sources/chat_download/download_order.hpp"
#include "orvale-ingest/sources/chat_download/meta.hpp"
#include "orvale-ingest/sources/chat_download/slack.hpp"
#include "orvale-ingest/sources/chat_download/snapchat.hpp"
#include "orvale-ingest/sources/chat_download/telegram.hpp"
#include "orvale-ingest/sources/chat_download/x_dms.hpp"
#include "orvale-ingest/text/download_members.hpp"
#include "orvale-ingest/text/pattern.hpp"

namespace orvale::ingest {
namespace {

bool is_ascii_alnum(char c) noexcept {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Named ".xml" (ASCII case ignored) unless it is the only member.
bool may_be_sms_backup(std::string_view name, std::size_t member_count) noexcept {
  // With more than one member, a name passes only if its last four characters are ".xml" in any
  // case: "backup.XML" passes, "xml" is too short.
  return member_count == 1 || (name.size() >= 4 && equals_ignoring_ascii_case(name.substr(name.size() - 4), ".xml"));
}

// The shallowest SMS backup member with the bytes its content test read, so that a zip member is
// inflated once, not again for the reader.
struct SmsBackupMember {
  std::size_t index = 0;
  MemberBytes bytes;
};
// Finds the shallowest member that passes the content test; among members at one depth, the first
// in member order wins. A failure to read any candidate's bytes ends the whole detection with that
// error.
ChatResult<std::optional<SmsBackupMember>> sms_backup_member(const ChatMembers& members) {
  std::optional<SmsBackupMember> best;
  for (std::size_t i = 0; i < members.size(); ++i) {
    const std::string& name = members.name(i);
    if (!may_be_sms_backup(name, members.size())) continue;
    // Once a best member exists, members at the same or a greater depth are skipped without being
    // read, so only shallower ones cost an inflation.
    if (best && member_depth(name) >= member_depth(members.name(best->index))) continue;
    auto bytes = members.bytes(i);
    if (!bytes) return std::unexpected(bytes.error());
    if (looks_like_sms_backup(bytes->view())) best = SmsBackupMember{i, std::move(*bytes)};
  }
  return best;
}

ChatResult<ChatDownloadImport> finish_read(ChatApp app, ChatResult<ChatDownload> read) {
  if (!read) return std::unexpected(read.error());
  // The id is copied into a local first, because the order in which the call's parameters are
  // initialised is unspecified: the moved-from download could otherwise be read for its self id.
  std::optional<std::string> self = read->self_id;
  return finish_chat_download(app, std::move(self), std::move(*read));
}

}  // namespace

bool looks_like_sms_backup(std::string_view bytes) noexcept {
  constexpr std::size_t kMarkupWindow = 4096;
  std::size_t at = 0;
  for (;;) {
    at = bytes.find('<', at);
    // A '<' that is the last byte leaves no room for the following character, so the bytes are
    // rejected.
    if (at == std::string_view::npos || bytes.size() - at < 2) return false;
    if (bytes[at + 1] != '?' && bytes[at + 1] != '!') break;
    // The limit applies only to constructs being skipped; the real first tag may begin at any
    // offset.
    if (at >= kMarkupWindow) return false;
    ++at;
  }
  const std::string_view tag = bytes.substr(at);
  if (!tag.starts_with("<smses")) return false;
  // For example, "<smses>" and a bare "<smses" pass, but "<smsesx" fails.
  return tag.size() == 6 || !is_ascii_alnum(tag[6]);
}

bool is_sms_backup_member(std::string_view name, std::string_view bytes, std::size_t member_count) noexcept {
  return may_be_sms_backup(name, member_count) && looks_like_sms_backup(bytes);
}

bool is_teams_messages_member(std::string_view name) noexcept {
  return equals_ignoring_ascii_case(member_file_name(name), "messages.json");
}

// The first service whose test matches decides the result. Any error from reading a member or from
// an attempted reader ends detection with that error; later services are not tried.
ChatResult<ChatDownloadImport> detect_chat_download(ChatMembers members, const ChatDownloadReaders& readers) {
  // 1. An Android SMS backup, recognised by its content.
  if (readers.sms) {
    const auto found = sms_backup_member(members);
    if (!found) return std::unexpected(found.error());
    if (*found) {
      auto read = readers.sms((*found)->bytes.view());
      if (!read) return std::unexpected(read.error());
      // SMS downloads always take "me" as the user's id, and Slack below takes none.
      return finish_chat_download(ChatApp::sms, std::string("me"), std::move(*read));
    }
  }
  // 2. Slack: day files in folders.
  if (readers.slack && looks_like_slack_export(members)) {
    auto read = readers.slack(members);
    if (!read) return std::unexpected(read.error());
    return finish_chat_download(ChatApp::slack, std::nullopt, std::move(*read));
  }
  // 3. Teams: its messages file, or the only member.
  if (readers.teams) {
    auto index = shallowest_member(members, [](std::string_view name) { return is_teams_messages_member(name); });
    // A lone member is tried as Teams whatever its name; if the Teams reader answers nothing,
    // detection falls through to the later services.
    if (!index && members.size() == 1) index = 0;
    if (index) {
      auto bytes = members.bytes(*index);
      if (!bytes) return std::unexpected(bytes.error());
      auto read = readers.teams(bytes->view());
      if (!read) return std::unexpected(read.error());
      if (*read) {
        std::optional<std::string> self = (*read)->self_id;
        return finish_chat_download(ChatApp::teams, std::move(self), std::move(**read));
      }
    }
  }
  // 4. X direct messages.
  if (readers.x && looks_like_x_direct_messages(members)) return finish_read(ChatApp::x, readers.x(members));
  // 5. LinkedIn, when its reader finds its messages file.
  if (readers.linkedin) {
    auto read = readers.linkedin(members);
    if (!read) return std::unexpected(read.error());
    if (*read) return finish_read(ChatApp::linkedin, std::move(**read));
  }
  // 6. Discord channels.
  if (readers.discord && looks_like_discord_package(members)) return finish_read(ChatApp::discord, readers.discord(members));
  // 7. Messenger or Instagram.
  {
    auto read = read_meta_export(members);
    if (!read) return std::unexpected(read.error());
    if (*read) {
      // The Meta reader's result serves both apps; only is_instagram_export tells them apart.
      const ChatApp app = is_instagram_export(members) ? ChatApp::instagram : ChatApp::messenger;
      return finish_read(app, std::move(**read));
    }
  }
  // 8. Snapchat.
  if (find_member_by_file_name(members, "chat_history.json")) {
    auto read = read_snapchat_export(members);
    if (!read) return std::unexpected(read.error());
    if (*read) return finish_read(ChatApp::snapchat, std::move(**read));
  }
  // 9. Telegram.
  {
    auto read = read_telegram_export(members);
    if (!read) return std::unexpected(read.error());
    if (*read) return finish_read(ChatApp::telegram, std::move(**read));
  }
  return std::unexpected(IngestError::Unreadable{std::string(kNotAChatDownload)});
}

std::vector<std::string> thread_senders(const ChatThread& thread) {
  // Keys are views into the thread's messages, so the thread must not change until the names are
  // copied into `senders`.
  std::unordered_map<std::string_view, std::uint64_t> counts;
  for (const ChatMessage& m : thread.messages) {
    if (!m.unsent) ++counts[m.sender];
  }
  std::vector<order::NameCount> ranked;
  ranked.reserve(counts.size());
  for (const auto& [sender, count] : counts) ranked.push_back({sender, count});
  sort_by_messages_sent(ranked, [](const order::NameCount& n) { return n; });
  std::vector<std::string> senders;
  senders.reserve(ranked.size());
  for (const auto& n : ranked) senders.emplace_back(n.name);
  return senders;
}

ChatResult<ChatDownloadImport> finish_chat_download(ChatApp app, std::optional<std::string> self_id,
                                                    ChatDownload download) {
  // Empty threads are dropped first, so messages.back() in the thread sort key below always has an
  // element.
  std::erase_if(download.threads, [](const ChatThread& t) { return t.messages.empty(); });
  if (download.threads.empty()) return std::unexpected(IngestError::EmptyConversation{});

  // One count per id for the whole download, including unsent-excluded tallies from every thread.
  std::map<std::string, std::uint64_t, std::less<>> counts;
  for (ChatThread& thread : download.threads) {
    sort_download_messages(thread.messages, [](const ChatMessage& m) { return m.sent_at; });
    for (const ChatMessage& m : thread.messages) {
      if (!m.unsent) ++counts[m.sender];
    }
    std::vector<std::string> senders = thread_senders(thread);
    // Reserved so that the views in `listed` stay valid while senders are appended.
    thread.participants.reserve(thread.participants.size() + senders.size());
    std::unordered_set<std::string_view> listed(thread.participants.begin(), thread.participants.end());
    for (std::string& sender : senders) {
      if (listed.contains(sender)) continue;
      // The view is taken from the stored string, not from the moved-from `sender`.
      thread.participants.push_back(std::move(sender));
      listed.insert(thread.participants.back());
    }
    // Participants who sent nothing kept still get a count of 0, so they appear in the people
    // list.
    for (const std::string& id : thread.participants) counts.try_emplace(id, 0);
  }
  sort_download_conversations(download.threads, [](const ChatThread& t) {
    return DownloadConversationKey{t.messages.back().sent_at, t.id};
  });

  std::vector<order::NameCount> ranked;
  ranked.reserve(counts.size());
  for (const auto& [id, count] : counts) ranked.push_back({id, count});
  sort_by_messages_sent(ranked, [](const order::NameCount& n) { return n; });
  ChatDownloadImport finished;
  finished.people.reserve(ranked.size());
  for (const auto& n : ranked) {
    // A person starts with no name and takes the download's name for that id when there is one.
    ChatPerson person{std::string(n.name), std::nullopt, n.count};
    if (const auto it = download.names.find(n.name); it != download.names.end()) person.name = it->second;
    finished.people.push_back(std::move(person));
  }
  finished.threads = std::move(download.threads);
  finished.self_id = std::move(self_id);
  finished.app = app;
  return finished;
}

}  // namespace orvale::ingest
