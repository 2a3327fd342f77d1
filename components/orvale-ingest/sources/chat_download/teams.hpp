#pragma once
// Teams and Skype personal exports: one "messages.json" with the user's id and every conversation.
#include <optional>
#include <string>
#include <string_view>

#include "orvale-ingest/sources/chat_download/records.hpp"

namespace orvale::ingest {

// A message body as shown: quoted replies ("quote", "legacyquote" elements) and "e_m" markers
// removed, every opening "at" tag (a mention) replaced by "@", then the HTML reduced to plain
// text (or, without any "<" left, only its character references decoded), normalised and trimmed.
// Linear in the body's length, whatever tags are left open.
std::string clean_teams_content(std::string_view content);
// Its first two steps alone: quotes and markers removed; mentions marked.
std::string remove_teams_quotes(std::string_view content);
std::string mark_teams_mentions(std::string_view content);

// The conversations of the export, the user's own id and the names the file gives; nothing when
// the bytes are no Teams export (no JSON, or no "conversations" array).
std::optional<ChatDownload> read_teams_export(std::string_view bytes);

}  // namespace orvale::ingest
