// orvale-dev imessage-read (DB | --backup FOLDER) REF [--addressbook DIR] [--start T] [--end T]
// [--region R]: one conversation as `Conversation` JSON. REF is the `ConversationRef` JSON, T whole
// Unix seconds.
#include <iostream>

#include "imessage_source_args.hpp"
#include "orvale-ingest/sources/imessage/imessage.hpp"

namespace orvale::dev {
namespace {

int run_imessage_read(Args args) {
  const auto parsed = parse_messages_args(args);
  if (!parsed || parsed->positional.size() != 1) return usage_error("imessage-read");
  ingest::DateRange range;
  for (const auto& [name, value] : parsed->extra) {
    if (!read_window_option(name, value, range)) return usage_error("imessage-read");
  }
  const auto ref = ingest::deserialize_conversation_ref(parsed->positional.front());
  if (!ref) return fail(ref.error().text());
  auto source = open_messages(*parsed);
  if (!source) return fail(ingest::display_error_text(source.error()));
  const auto conversation = ingest::read_imessage_conversation(*source, *ref, range);
  if (!conversation) return fail(ingest::display_error_text(conversation.error()));
  std::cout << ingest::write_conversation_json(*conversation) << '\n';
  return 0;
}

const bool registered = register_verb({"imessage-read",
                                       "imessage-read (DB | --backup FOLDER) REF [--addressbook DIR] [--start T] "
                                       "[--end T] [--region R]   (REF: ConversationRef JSON, T: Unix seconds)",
                                       run_imessage_read});

}  // namespace
}  // namespace orvale::dev
