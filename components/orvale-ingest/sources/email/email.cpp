/*
 * Chooses the reader by file name. A name ending in ".mbox" in any ASCII case goes through
 * read_mbox, any other name through parse_email_bytes as one message. Errors pass through
 * unchanged.
 */
#include "orvale-ingest/sources/email/email.hpp"

#include "orvale-ingest/text/ascii.hpp"

namespace orvale::ingest {

std::expected<EmailFile, IngestError> read_email_file(std::string_view name, std::string_view bytes) {
  if (lower_ascii(name).ends_with(".mbox")) {
    auto emails = read_mbox(bytes);
    if (!emails) return std::unexpected(std::move(emails.error()));
    return EmailFile{DocumentKind::mbox, std::move(*emails)};
  }
  auto email = parse_email_bytes(bytes);
  if (!email) return std::unexpected(std::move(email.error()));
  EmailFile file{DocumentKind::eml, {}};
  file.emails.push_back(std::move(*email));
  return file;
}

}  // namespace orvale::ingest
