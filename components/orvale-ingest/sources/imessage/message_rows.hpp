#pragma once
// The rows of `message` that make one conversation: its plain messages, and its tapbacks. Each row is
// read through named columns, lazily, so a row outside the date window costs one column.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/sources/imessage/messages_source.hpp"
#include "orvale-ingest/sqlite/statement.hpp"

namespace orvale::ingest {

// The optional columns of `message` that the statement reads when they exist.
struct MessageColumns {
  bool audio = false;  // is_audio_message
  bool edits = false;  // both date_edited and date_retracted
};

sqlite::Result<MessageColumns> probe_message_columns(const MessagesSource& source);

// The plain messages of `chats` by ROWID. Exposed for its tests.
std::string message_statement(std::size_t chat_count, MessageColumns columns);
sqlite::Result<sqlite::Statement> prepare_message_rows(const MessagesSource& source,
                                                       const std::vector<std::int64_t>& chats, MessageColumns columns);

// One row of the message statement.
class MessageRow {
 public:
  explicit MessageRow(const sqlite::Row& row) noexcept : row_(row) {}
  sqlite::Result<std::int64_t> date() const { return row_.integer(kDate); }  // as stored; 0 when NULL
  sqlite::Result<bool> from_me() const { return row_.flag(kFromMe); }
  sqlite::Result<std::int64_t> handle_id() const { return row_.integer(kHandle); }  // 0 when NULL
  sqlite::Result<std::int64_t> retracted() const { return row_.integer(kRetracted); }  // 0 when never
  sqlite::Result<std::int64_t> edited() const { return row_.integer(kEdited); }        // 0 when never
  std::optional<std::string_view> text() const { return row_.optional_bytes(kText); }
  std::optional<std::string_view> body() const { return row_.optional_bytes(kBody); }  // attributedBody
  sqlite::Result<bool> has_attachment() const { return row_.flag(kHasAttachment); }
  // The packed attachment summaries (see attachment_summary.hpp); empty when there are none.
  std::string attachments() const { return row_.optional_text(kAttachments).value_or(""); }
  bool audio() const { return row_.flag(kAudio).value_or(false); }
  sqlite::Result<std::string_view> guid() const { return row_.strict_text(kGuid); }

 private:
  enum Column { kRowId, kText, kBody, kHandle, kFromMe, kDate, kHasAttachment, kGuid, kAttachments, kAudio, kEdited, kRetracted };
  const sqlite::Row& row_;
};

// The tapbacks of `chats` (types 2000 to 2999).
sqlite::Result<sqlite::Statement> prepare_reaction_rows(const MessagesSource& source,
                                                        const std::vector<std::int64_t>& chats);

// One row of the tapback statement.
class ReactionRow {
 public:
  explicit ReactionRow(const sqlite::Row& row) noexcept : row_(row) {}
  sqlite::Result<std::int64_t> date() const { return row_.integer(kDate); }
  sqlite::Result<bool> from_me() const { return row_.flag(kFromMe); }
  sqlite::Result<std::int64_t> handle_id() const { return row_.integer(kHandle); }
  sqlite::Result<std::int64_t> type() const { return row_.integer(kType); }

 private:
  enum Column { kHandle, kFromMe, kDate, kType };
  const sqlite::Row& row_;
};

}  // namespace orvale::ingest
