#pragma once
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/error/ingest_error.hpp"
#include "orvale-ingest/model/message.hpp"
#include "orvale-ingest/sources/email/email_address.hpp"
#include "orvale-ingest/sources/email/mime_headers.hpp"
#include "orvale-ingest/time/time_zone.hpp"

namespace orvale::ingest {

// One e-mail as the import keeps it: its addresses, subject, thread references, readable body
// (already without quoted history) and date; attachments are only counted.
struct ParsedEmail {
  EmailAddress from;
  std::vector<EmailAddress> to;
  std::vector<EmailAddress> cc;
  std::string subject;
  std::vector<std::string> references;  // In-Reply-To's ids, then References' ids, without brackets
  std::string body;
  std::optional<std::string> message_id;
  UtcSecond sent_at = 0;
  std::uint64_t attachments = 0;
  bool operator==(const ParsedEmail&) const = default;
};

// The one way every e-mail read fails: no sender address, no usable date, or no message at all.
IngestError rejected_email();

// The message ids of a header value: pieces cut at white space and "," without their angle
// brackets, those holding "@".
std::vector<std::string> extract_message_ids(std::string_view value);

// One message from its headers and body. With a zone (pasted text) a missing Date may be replaced
// by a "Sent" header in a mail program's form, and a body without Content-Type is taken as it stands.
std::expected<ParsedEmail, IngestError> parse_mime_message(const std::vector<MailHeader>& headers, std::string_view body,
                                                           const TimeZone* zone);

// One message file (.eml).
std::expected<ParsedEmail, IngestError> parse_email_bytes(std::string_view bytes);

// A message the user pasted, read in their local zone.
std::expected<ParsedEmail, IngestError> parse_pasted_email(std::string_view text, const TimeZone& zone);

}  // namespace orvale::ingest
