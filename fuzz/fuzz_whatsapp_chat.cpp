// Feeds arbitrary bytes to the WhatsApp chat parser in both forms. It fails only with "no
// messages"; otherwise every message has a unique id, a sender among the participants, the user
// first, valid UTF-8 and times in order.
#include <cstdint>
#include <set>
#include <string_view>

#include "orvale-ingest/sources/whatsapp/whatsapp.hpp"
#include "orvale-ingest/text/utf8.hpp"

#include "fuzz_check.hpp"

namespace {

using namespace orvale::ingest;
using orvale::fuzz::check;

void parse_and_check(std::string_view input, bool dash_form) {
  const auto result = parse_whatsapp_chat(input, WhatsAppParseOptions{"Europe/Berlin", "Ann", dash_form});
  if (!result) {
    check(result.error().kind() == IngestError::Kind::EmptyConversation);
    return;
  }
  const Conversation& c = *result;
  check(!c.messages.empty() && !c.participants.empty() && c.participants[0].is_self);
  std::set<std::string_view> ids;
  for (std::size_t i = 0; i < c.messages.size(); ++i) {
    const Message& m = c.messages[i];
    check(ids.insert(m.source_id).second);
    check(m.sender < c.participants.size());
    check(utf8::is_valid(m.text));
    check(i == 0 || c.messages[i - 1].sent_at <= m.sent_at);
    check(m.kind == MessageKind::text ? !m.text.empty() : m.text.empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  parse_and_check(input, false);
  parse_and_check(input, true);
  return 0;
}
