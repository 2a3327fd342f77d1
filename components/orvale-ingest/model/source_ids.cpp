/*
 * Classifies a message's service from its id prefix, and rejects group chats for sources that are
 * not exempt from the one-to-one rule.
 */
#include "orvale-ingest/model/source_ids.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

namespace orvale::ingest {

SourceKind source_kind_of_id(const Message& message) noexcept {
  // No prefix here begins another, so the scan order does not change the result.
  static constexpr std::pair<std::string_view, SourceKind> prefixes[] = {
      {"whatsapp:", SourceKind::whatsapp}, {"slack:", SourceKind::slack},
      {"teams:", SourceKind::teams},       {"messenger:", SourceKind::messenger},
      {"instagram:", SourceKind::instagram}, {"snapchat:", SourceKind::snapchat},
      {"telegram:", SourceKind::telegram}, {"discord:", SourceKind::discord},
      {"x:", SourceKind::x},               {"linkedin:", SourceKind::linkedin},
      {"sms:", SourceKind::sms},
  };
  for (const auto& [prefix, kind] : prefixes) {
    if (message.source_id.starts_with(prefix)) return kind;
  }
  // An id with none of the listed prefixes, including an empty id, counts as Messages.
  return SourceKind::imessage;
}

std::expected<void, IngestError> ensure_one_to_one(const Conversation& conversation) {
  switch (conversation.source) {
    case SourceKind::recording:
    case SourceKind::email:
    case SourceKind::document:
    case SourceKind::journal:
      return {};
    default:
      break;
  }
  // Counts participants not marked as the user. A user plus one other passes, a user plus two
  // others fails, and an empty participant list passes.
  const auto others = std::count_if(conversation.participants.begin(), conversation.participants.end(),
                                    [](const Person& p) { return !p.is_self; });
  if (others >= 2) return std::unexpected(IngestError::GroupChat{});
  return {};
}

}  // namespace orvale::ingest
