#pragma once
// Folding WhatsApp imports of a one-to-one chat into the Apple Messages conversation with the same
// person, so that one conversation stands for the whole relationship.
#include <expected>
#include <optional>
#include <span>

#include "orvale-ingest/error/ingest_error.hpp"
#include "orvale-ingest/model/conversation.hpp"

namespace orvale::ingest {

// Merges `others` (WhatsApp conversations, in the order given) into `target` (an Apple Messages
// conversation): messages combined in time order with their senders mapped onto the target's user
// and partner, repeated WhatsApp messages (same source id) kept once, edit counters added up.
// Fails with `SourceShape`, `GroupChat` or `NoOtherParticipant` and then leaves `target` as it was.
std::expected<void, IngestError> merge_conversations(Conversation& target, std::span<const Conversation> others);

// The counter-by-counter sum of the edits that are present; none when none is.
std::optional<Edits> sum_edits(std::span<const std::optional<Edits>> edits);

}  // namespace orvale::ingest
