#pragma once
// E-mail import: what the workspace calls. Open: read the messages of a file (.eml or mbox) or of
// pasted text; list: group them into threads; read: turn one thread into a conversation once the
// user has said which addresses are theirs.
#include <expected>
#include <string_view>
#include <vector>

#include "orvale-ingest/error/ingest_error.hpp"
#include "orvale-ingest/model/vocab.hpp"
#include "orvale-ingest/sources/email/mbox.hpp"
#include "orvale-ingest/sources/email/mime_message.hpp"
#include "orvale-ingest/sources/email/threads.hpp"

namespace orvale::ingest {

// The messages of one chosen file and the kind of document they came from: a name ending in
// ".mbox" (any case) is a mailbox, anything else one message.
struct EmailFile {
  DocumentKind kind = DocumentKind::eml;
  std::vector<ParsedEmail> emails;
};
std::expected<EmailFile, IngestError> read_email_file(std::string_view name, std::string_view bytes);

}  // namespace orvale::ingest
