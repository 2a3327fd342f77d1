#pragma once
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "orvale-ingest/error/ingest_error.hpp"
#include "orvale-ingest/model/conversation.hpp"
#include "orvale-ingest/sources/email/mime_message.hpp"

namespace orvale::ingest {

// The e-mails of one thread, by date; equal dates keep the order in which they were read.
using EmailThread = std::vector<ParsedEmail>;

// What makes two e-mails the same message across files and imports: "id" NUL Message-ID, or
// without one the sender's address (trimmed, lower case), the date in seconds and the body, NUL
// between them.
std::string email_dedupe_key(const ParsedEmail& email);

// The subject to show: without leading "Re:", "Fwd:" and "Fw:" (any case, repeated), case kept;
// "(no subject)" when nothing is left.
std::string normalize_subject(std::string_view subject);

// The threads of the e-mails of one import: repeats (same dedupe key) dropped, e-mails joined by
// In-Reply-To/References ids and by subject without reply and forward prefixes (German "AW:" and
// "WG:" included); threads ordered by their first e-mail's date.
std::vector<EmailThread> group_email_threads(std::vector<ParsedEmail> emails);

// The participant index of an address, appending a new person for an address first met; the
// user's addresses (`own_keys`, trimmed and lower-cased) are participant 0.
std::size_t participant_for_address(const EmailAddress& address, std::span<const std::string> own_keys,
                                    std::vector<Person>& participants, std::unordered_map<std::string, std::size_t>& known);

// The conversation of a thread once the user has said which addresses are theirs. `kind` must be
// eml, mbox or pasted_email; a thread of nothing but empty e-mails is an empty conversation.
std::expected<Conversation, IngestError> build_email_conversation(std::span<const ParsedEmail> emails, DocumentKind kind,
                                                                  std::span<const std::string> own_addresses);

}  // namespace orvale::ingest
