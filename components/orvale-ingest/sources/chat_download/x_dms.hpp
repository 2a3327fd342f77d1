#pragma once
// X data archives: the direct messages of "direct-messages*.js" and the account of "account.js".
#include <optional>
#include <string>
#include <string_view>

#include "orvale-ingest/json/value.hpp"
#include "orvale-ingest/sources/chat_download/members.hpp"
#include "orvale-ingest/sources/chat_download/records.hpp"

namespace orvale::ingest {

struct XReaderSettings {
  // The host of the service's link shortener, whose link ending a message with media is the
  // media's own link and is dropped from the text.
  std::string shortener_host = "t.co";
};

// Some member is a direct-message file (`is_x_dm_file`).
bool looks_like_x_direct_messages(const ChatMembers& members);
// A direct-message file or exactly "account.js".
bool is_x_export_member(std::string_view name);

// The JSON array a script file assigns: valid UTF-8, the text after the first "=", trimmed, without
// trailing ";". Nothing when it does not parse.
std::optional<json::JsonDocument> parse_x_js_file(std::string_view bytes);

// One thread per conversation id of every direct-message file, the account as the user. Files that
// do not read are passed over.
ChatResult<ChatDownload> parse_x_direct_messages(const ChatMembers& members, const XReaderSettings& settings = {});

// `text` without a trailing link of `host` and the white space before it.
std::string without_trailing_short_link(std::string_view text, std::string_view host);

}  // namespace orvale::ingest
