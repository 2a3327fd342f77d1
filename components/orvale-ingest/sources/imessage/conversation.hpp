#pragma once
#include <optional>

#include "orvale-ingest/model/conversation.hpp"
#include "orvale-ingest/model/conversation_ref.hpp"
#include "orvale-ingest/sources/imessage/messages_source.hpp"

namespace orvale::ingest {

// A window of time: `start` inclusive, `end` exclusive; an unset bound does not limit.
struct DateRange {
  std::optional<UtcSecond> start;
  std::optional<UtcSecond> end;
  bool contains(UtcSecond t) const noexcept { return (!start || t >= *start) && (!end || t < *end); }
};

// Reads the conversation `ref` stands for, limited to `range`: participants with contact names (the
// user first), messages in time order with their kinds, tapbacks counted per participant, and the
// counts of messages left out, unsent or edited. Any SQL or column failure fails the whole read.
IngestResult<Conversation> read_imessage_conversation(const MessagesSource& source, const ConversationRef& ref,
                                                        const DateRange& range);

}  // namespace orvale::ingest
