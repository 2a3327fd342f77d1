#pragma once
// What the chat-download readers deliver and what a finished download holds.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/error/ingest_error.hpp"
#include "orvale-ingest/model/message.hpp"
#include "orvale-ingest/model/vocab.hpp"
#include "orvale-ingest/sources/chat_download/member_lists.hpp"

namespace orvale::ingest {

// One message as a reader delivers it; `id` is unique within its thread, `sender` a participant id.
struct ChatMessage {
  std::string id;
  std::string sender;
  std::string text;  // normalised and trimmed; may be empty
  UtcSecond sent_at = 0;
  bool edited = false;
  bool unsent = false;
  MessageKind kind = MessageKind::text;
  bool operator==(const ChatMessage&) const = default;
};

enum class ThreadKind : std::uint8_t { channel, private_, direct, group };
std::string_view thread_kind_name(ThreadKind kind) noexcept;

struct ChatThread {
  std::string id;
  std::vector<std::string> participants;
  std::vector<ChatMessage> messages;
  std::optional<std::string> title;
  ThreadKind kind = ThreadKind::direct;
  bool operator==(const ChatThread&) const = default;
};

// What every reader returns. `names` maps participant ids to display names, ordered by id.
struct ChatDownload {
  std::optional<std::string> self_id;
  std::vector<ChatThread> threads;
  NameTable names;
};

enum class ChatApp : std::uint8_t { slack, teams, messenger, instagram, snapchat, telegram, discord, x, linkedin, sms };
// The source kind of the app's conversations (the same name).
SourceKind source_kind_of(ChatApp app) noexcept;
std::string_view chat_app_name(ChatApp app) noexcept;

struct ChatPerson {
  std::string id;
  std::optional<std::string> name;
  std::uint64_t message_count = 0;  // messages sent that are not unsent, over all threads
  bool operator==(const ChatPerson&) const = default;
};

// A finished download, kept while the user confirms which threads to import and who they are.
struct ChatDownloadImport {
  std::vector<ChatPerson> people;
  std::vector<ChatThread> threads;  // each with at least one message
  std::optional<std::string> self_id;
  ChatApp app = ChatApp::messenger;
};

template <class T> using ChatResult = std::expected<T, IngestError>;

// The two sentences a download is refused with.
inline constexpr std::string_view kCouldNotOpenExport = "ORVALE could not open that export.";
inline constexpr std::string_view kNotAChatDownload =
    "This isn\u2019t a chat download ORVALE can read. Choose the .zip, .json or .tar the app sent: Slack, Teams or "
    "Skype, Messenger or Instagram (JSON), Snapchat, Telegram (JSON), Discord, X, LinkedIn, or the .xml SMS Backup "
    "& Restore made of your Android texts.";

}  // namespace orvale::ingest
