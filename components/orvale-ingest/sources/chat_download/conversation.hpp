#pragma once
// One confirmed thread of a chat download as a conversation.
#include <map>
#include <string>
#include <string_view>

#include "orvale-ingest/model/conversation.hpp"
#include "orvale-ingest/sources/chat_download/records.hpp"

namespace orvale::ingest {

// The names the user typed, by participant id: normalised and trimmed, they replace the download's
// names; names that come out empty and unknown ids change nothing.
void apply_chat_download_names(ChatDownloadImport& download, const std::map<std::string, std::string, std::less<>>& names);

// The thread `thread_id` with `self_id` as the user: the user first, then up to 255 others (those
// with the most messages), ordered by id. Fails with `EmptyConversation` (no such thread, the user
// wrote nothing that stands, nothing kept) or `NoOtherParticipant`.
ChatResult<Conversation> build_chat_download_conversation(const ChatDownloadImport& download,
                                                          std::string_view thread_id, std::string_view self_id);

}  // namespace orvale::ingest
