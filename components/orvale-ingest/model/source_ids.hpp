#pragma once
#include <expected>

#include "orvale-ingest/error/ingest_error.hpp"
#include "orvale-ingest/model/conversation.hpp"

namespace orvale::ingest {

// The service a single message came from, by the prefix of its `source_id` ("whatsapp:", "x:", ...;
// case-sensitive). Anything without a known prefix is a Messages message.
SourceKind source_kind_of_id(const Message& message) noexcept;

// Refuses (`GroupChat`) a chat conversation with two or more participants besides the user.
// Recordings, e-mail, documents and journals may have any number of people.
std::expected<void, IngestError> ensure_one_to_one(const Conversation& conversation);

}  // namespace orvale::ingest
