/*
 * Maps the thread-kind and chat-app enumerations to their names, and maps a chat app to its source
 * kind.
 */
#include "orvale-ingest/sources/chat_download/records.hpp"

namespace orvale::ingest {

std::string_view thread_kind_name(ThreadKind kind) noexcept {
  switch (kind) {
    case ThreadKind::channel: return "channel";
    case ThreadKind::private_: return "private";
    case ThreadKind::direct: return "direct";
    case ThreadKind::group: return "group";
  }
  // Reached only for a value outside the four enumerators.
  return "direct";
}

SourceKind source_kind_of(ChatApp app) noexcept {
  // Assumes that `SourceKind` lists the app kinds in `ChatApp` order, starting at slack: messenger
  // (2) becomes slack + 2.
  return static_cast<SourceKind>(static_cast<unsigned>(app) + static_cast<unsigned>(SourceKind::slack));
}

std::string_view chat_app_name(ChatApp app) noexcept {
  // Indexed by the enumerator's value, so this array must keep the order of `ChatApp`.
  static constexpr std::string_view names[] = {"slack",    "teams",   "messenger", "instagram", "snapchat",
                                               "telegram", "discord", "x",         "linkedin",  "sms"};
  return names[static_cast<unsigned>(app)];
}

}  // namespace orvale::ingest
