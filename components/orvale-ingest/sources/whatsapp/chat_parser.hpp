#pragma once
// A WhatsApp chat export's text turned into one conversation: participants, messages with their
// times, kinds and attachment names, and the counts of edited and deleted messages.
#include <expected>
#include <string>
#include <string_view>

#include "orvale-ingest/error/ingest_error.hpp"
#include "orvale-ingest/model/conversation.hpp"
#include "orvale-ingest/text/pattern.hpp"

namespace orvale::ingest {

struct WhatsAppParseOptions {
  std::string time_zone;   // a name of the tz database ("Europe/Berlin", "UTC")
  std::string self_label;  // the sender label of the user's own messages
  // True: the dash form ("03/04/2023, 14:20 - Ann: Hi"), ambiguous dates day-first.
  // False: the bracketed form ("[1/2/23, 9:05:07 PM] Ann: Hi"), ambiguous dates month-first.
  bool dash_form = false;
};

// A label that matches no sender: every sender becomes another participant.
inline constexpr std::string_view kNoSelfLabel{"\0", 1};

// Fails with `TimeZone` for an unknown zone name (before anything is read) and with
// `EmptyConversation` when no message is left. An error of the pattern engine on a line fails with
// `Unreadable` naming the line, rather than merging that line into the message before it.
std::expected<Conversation, IngestError> parse_whatsapp_chat(std::string_view bytes,
                                                             const WhatsAppParseOptions& options);
// The same with limits on the line matcher's engine; tests provoke its errors with tiny ones.
std::expected<Conversation, IngestError> parse_whatsapp_chat(std::string_view bytes, const WhatsAppParseOptions& options,
                                                             MatchLimits limits);

// Without bidirectional formatting characters (U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069),
// then trimmed of White_Space.
std::string clean_whatsapp_label(std::string_view label);

}  // namespace orvale::ingest
