/*
 * Parses the chat text in the bracketed form, and parses it again in the dash form only when the
 * first pass fails with EmptyConversation; a success or any other error from the first pass is
 * returned as it is.
 */
#include "orvale-ingest/sources/whatsapp/whatsapp.hpp"

#include <string>

namespace orvale::ingest {

std::expected<Conversation, IngestError> read_whatsapp_conversation(std::string_view text, std::string_view time_zone,
                                                                    std::string_view self_label) {
  WhatsAppParseOptions options{std::string(time_zone), std::string(self_label), false};
  auto conversation = parse_whatsapp_chat(text, options);
  if (conversation || conversation.error().kind() != IngestError::Kind::EmptyConversation) return conversation;
  options.dash_form = true;
  return parse_whatsapp_chat(text, options);
}

}  // namespace orvale::ingest
