// Feeds arbitrary bytes to the e-mail readers and the link preview rules. The readers fail only
// with the one rejection; every text they give is valid UTF-8; a thread's conversation has its
// senders among its participants. The preview rules never fail and give valid UTF-8.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "orvale-ingest/links/links.hpp"
#include "orvale-ingest/sources/email/email.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace {

using namespace orvale::ingest;

void check(bool ok) {
  if (!ok) std::abort();
}

void check_email(const ParsedEmail& e) {
  check(utf8::is_valid(e.body) && utf8::is_valid(e.subject) && utf8::is_valid(e.from.address));
  check(e.from.address.find('@') != std::string::npos);
}

void check_read(const std::expected<std::vector<ParsedEmail>, IngestError>& read) {
  if (!read) {
    check(read.error().kind() == IngestError::Kind::Unreadable);
    return;
  }
  for (const ParsedEmail& e : *read) check_email(e);
  for (const EmailThread& thread : group_email_threads(*read)) {
    const auto conversation = build_email_conversation(thread, DocumentKind::mbox, {});
    if (!conversation) continue;
    for (const Message& m : conversation->messages) check(m.sender < conversation->participants.size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  check_read(read_mbox(input));
  if (const auto one = parse_email_bytes(input)) check_email(*one);
  if (const auto pasted = parse_pasted_email(input, TimeZone::utc())) check_email(*pasted);
  if (!utf8::is_valid(input)) return 0;
  if (const auto target = links::link_preview_target(input)) {
    if (const auto* file = std::get_if<links::MediaFile>(&*target)) check(utf8::is_valid(file->name));
  }
  if (const auto preview = links::preview_from_html(input)) check(utf8::is_valid(*preview));
  if (const auto preview = links::preview_from_oembed(input)) check(utf8::is_valid(*preview));
  return 0;
}
