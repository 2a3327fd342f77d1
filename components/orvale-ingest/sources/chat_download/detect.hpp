#pragma once
// Recognising the service of a download, running its reader and finishing the result.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/sources/chat_download/members.hpp"
#include "orvale-ingest/sources/chat_download/records.hpp"
#include "orvale-ingest/sources/chat_download/service_readers.hpp"

namespace orvale::ingest {

// The readers of the services recognised before Messenger, Instagram, Snapchat and Telegram
// (`service_readers()` by default; tests pass stand-ins). A reader left empty is not tried (its
// step falls through). Readers of one member get that member's bytes; "optional" readers answer
// nothing when the input is not their service's export.
struct ChatDownloadReaders {
  std::function<ChatResult<ChatDownload>(std::string_view bytes)> sms;
  std::function<ChatResult<ChatDownload>(const ChatMembers& members)> slack;
  std::function<ChatResult<std::optional<ChatDownload>>(std::string_view bytes)> teams;
  std::function<ChatResult<ChatDownload>(const ChatMembers& members)> x;
  std::function<ChatResult<std::optional<ChatDownload>>(const ChatMembers& members)> linkedin;
  std::function<ChatResult<ChatDownload>(const ChatMembers& members)> discord;
};

// The SMS backup content test: the first tag that is no "<?" or "<!" construct (those skipped only
// when they begin before byte 4096) is "<smses" followed by the end or a byte that is no ASCII
// letter or digit.
bool looks_like_sms_backup(std::string_view bytes) noexcept;
// A member that may be an SMS backup: named ".xml" (ASCII case ignored) unless it is the only
// member, and passing the content test.
bool is_sms_backup_member(std::string_view name, std::string_view bytes, std::size_t member_count) noexcept;
// The file name is "messages.json", ASCII case ignored.
bool is_teams_messages_member(std::string_view name) noexcept;

// Runs the first service test that applies and finishes its reader's result; the could-not-read
// rejection when none does.
ChatResult<ChatDownloadImport> detect_chat_download(ChatMembers members,
                                                    const ChatDownloadReaders& readers = service_readers());

// Drops empty threads, sorts each thread's messages and the threads, completes participants and
// counts the people. Fails with `EmptyConversation` when no thread has a message.
ChatResult<ChatDownloadImport> finish_chat_download(ChatApp app, std::optional<std::string> self_id,
                                                    ChatDownload download);

// The senders of a thread by their messages that are not unsent: most first, then by id.
std::vector<std::string> thread_senders(const ChatThread& thread);

}  // namespace orvale::ingest
