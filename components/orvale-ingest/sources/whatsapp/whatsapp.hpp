#pragma once
// WhatsApp exports, as the rest of the program uses them. An export is opened with
// `read_whatsapp_export` (a `.zip`, a chat text file or an unpacked folder): it gives the chat
// text and where the media files are (`ExportMedia`, listing a zip's usable members by plain name).
// An export holds one chat, which `read_whatsapp_conversation` turns into a `Conversation`. Media
// named by a message are found through `plain_entry_name` and copied out of a zip with
// `extract_zip_entry`. The other headers of this folder are its inside.
#include <expected>
#include <string_view>

#include "orvale-ingest/error/ingest_error.hpp"
#include "orvale-ingest/model/conversation.hpp"
#include "orvale-ingest/sources/whatsapp/chat_parser.hpp"
#include "orvale-ingest/sources/whatsapp/export_files.hpp"

namespace orvale::ingest {

// The chat text's conversation as an import reads it: the bracketed (iPhone) form first and, when
// that finds no message, the dash (Android) form. `time_zone` is the computer's zone name; with
// `self_label` `kNoSelfLabel` every sender is another participant. `EmptyConversation` means that
// neither form found a message.
std::expected<Conversation, IngestError> read_whatsapp_conversation(std::string_view text, std::string_view time_zone,
                                                                    std::string_view self_label);

}  // namespace orvale::ingest
