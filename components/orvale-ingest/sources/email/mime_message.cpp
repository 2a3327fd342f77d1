/*
 * Builds a ParsedEmail from a header list and body. The first From address and a usable date are
 * required. References are gathered, and the body is taken from the MIME walk, with plain text
 * preferred over HTML, or from the raw pasted text. Quoted history is stripped from the body.
 * parse_email_bytes reads a file with no zone, and parse_pasted_email first removes BOMs and
 * leading white space and then reads with the user's zone.
 */
#include "orvale-ingest/sources/email/mime_message.hpp"

#include "orvale-ingest/sources/email/email_date.hpp"
#include "orvale-ingest/sources/email/encoded_words.hpp"
#include "orvale-ingest/sources/email/mime_html.hpp"
#include "orvale-ingest/sources/email/mime_walk.hpp"
#include "orvale-ingest/sources/email/quoted_reply.hpp"
#include "orvale-ingest/text/addresses.hpp"
#include "orvale-ingest/text/unicode.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {
namespace {

// An unparsable Date falls through to Sent. Sent is tried only with a zone, first in RFC 2822 form
// and then in the pasted mail-program forms.
std::optional<UtcSecond> sent_at_of(const std::vector<MailHeader>& headers, const TimeZone* zone) {
  if (const auto date = first_header(headers, "date")) {
    if (const auto at = parse_email_date(*date)) return at;
  }
  if (zone == nullptr) return std::nullopt;
  const auto sent = first_header(headers, "sent");
  if (!sent) return std::nullopt;
  if (const auto at = parse_email_date(*sent)) return at;
  return parse_pasted_sent_time(*sent, *zone);
}

}  // namespace

IngestError rejected_email() {
  // Every failure in reading an e-mail returns this same user-facing text.
  return IngestError::Unreadable{
      "ORVALE could not read that email. Choose an .eml or .mbox file, or paste the whole email with its From "
      "and Date lines."};
}

std::vector<std::string> extract_message_ids(std::string_view value) { return email_like_tokens(value); }

std::expected<ParsedEmail, IngestError> parse_mime_message(const std::vector<MailHeader>& headers, std::string_view body,
                                                           const TimeZone* zone) {
  const auto from_header = first_header(headers, "from");
  if (!from_header) return std::unexpected(rejected_email());
  std::vector<EmailAddress> from = split_address_list(decode_encoded_words(*from_header));
  // Only the first address of the From list is kept, and an empty list rejects the message.
  if (from.empty()) return std::unexpected(rejected_email());
  const auto sent_at = sent_at_of(headers, zone);
  if (!sent_at) return std::unexpected(rejected_email());

  ParsedEmail email;
  email.from = std::move(from.front());
  email.sent_at = *sent_at;
  // In-Reply-To assigns the list and References appends to it, so this order fixes the order of
  // the ids.
  if (const auto in_reply_to = first_header(headers, "in-reply-to")) email.references = extract_message_ids(*in_reply_to);
  if (const auto references = first_header(headers, "references")) {
    for (std::string& id : extract_message_ids(*references)) email.references.push_back(std::move(id));
  }

  std::string text;
  // Without a zone the walk always runs. A message with no Content-Type is then read as
  // text/plain.
  if (zone != nullptr && !first_header(headers, "content-type")) {
    // Pasted text carries no MIME structure; its "=" signs are the writer's own.
    text = utf8::to_valid_lossy(body);
  } else {
    MimeWalkState state;
    walk_mime_part(headers, body, 0, state);
    // A plain part wins whenever one was found, even if its text is empty and an HTML part exists.
    if (state.plain) {
      text = std::move(*state.plain);
    } else if (state.html) {
      text = mime_html_to_text(*state.html);
    }
    // Attachments are counted only on this path, so pasted text without Content-Type always has
    // zero.
    email.attachments = state.attachments;
  }
  email.to = header_addresses(headers, "to");
  email.cc = header_addresses(headers, "cc");
  if (const auto subject = first_header(headers, "subject")) email.subject = decode_encoded_words(*subject);
  if (const auto id = first_header(headers, "message-id")) {
    std::vector<std::string> ids = extract_message_ids(*id);
    // Of several ids, only the first is kept.
    if (!ids.empty()) email.message_id = std::move(ids.front());
  }
  email.body = strip_quoted_reply(text);
  return email;
}

std::expected<ParsedEmail, IngestError> parse_email_bytes(std::string_view bytes) {
  const MessageParts parts = split_header_and_body(bytes);
  return parse_mime_message(parse_header_block(parts.header_block), parts.body, nullptr);
}

std::expected<ParsedEmail, IngestError> parse_pasted_email(std::string_view text, const TimeZone& zone) {
  while (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  text = unicode::trim_start(text);
  const MessageParts parts = split_header_and_body(text);
  return parse_mime_message(parse_header_block(parts.header_block), parts.body, &zone);
}

}  // namespace orvale::ingest
