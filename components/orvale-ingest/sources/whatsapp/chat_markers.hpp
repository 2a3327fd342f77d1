#pragma once
// What the text of one WhatsApp message stands for: a media marker, a notice to drop, or text.
#include <optional>
#include <string_view>

#include "orvale-ingest/model/vocab.hpp"

namespace orvale::ingest {

struct ChatTextMeaning {
  enum class What : std::uint8_t { dropped, media, text };
  What what = What::text;
  MessageKind kind = MessageKind::text;           // for media
  std::optional<std::string_view> attachment;     // for media: the file name, trimmed, when not empty
};

// `text` is the message text as written; `plain` the same without any U+200E. The marker tests of
// the form run first, then the deleted-message notices of both forms; anything else is text.
ChatTextMeaning interpret_chat_text(std::string_view text, std::string_view plain, bool dash_form);

// "This message was deleted", with or without its full stop, or "You deleted this message".
bool is_deleted_notice(std::string_view plain);

}  // namespace orvale::ingest
