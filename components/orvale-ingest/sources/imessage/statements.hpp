#pragma once
// The statements that read one conversation's messages and tapbacks. Chat ids are bound as
// parameters 1 to n, in the order of the list.
#include <cstddef>
#include <string>

namespace orvale::ingest {

// Plain messages: no tapbacks, no system items.
inline constexpr const char* kPlainMessageFilter = "COALESCE(m.associated_message_type, 0) = 0 AND COALESCE(m.item_type, 0) = 0";

struct MessageColumns {
  bool audio = false;  // the message table has is_audio_message
  bool edits = false;  // it has both date_edited and date_retracted
};

// Result columns: 0 ROWID, 1 text, 2 attributedBody, 3 handle id, 4 is-from-me, 5 date,
// 6 has-attachment, 7 guid, 8 attachment list, 9 audio flag, 10 edited date, 11 retracted date.
std::string message_statement(std::size_t chat_count, MessageColumns columns);

// Result columns: 0 handle id, 1 is-from-me, 2 date, 3 tapback type (2000 to 2999).
std::string reaction_statement(std::size_t chat_count);

}  // namespace orvale::ingest
