// orvale-dev imessage-media (DB | --backup FOLDER) REF [--start T] [--end T] [--home DIR] [--counts]
// [--addressbook DIR] [--region R]: the conversation's pictures and videos as `MediaAttachment` JSON,
// or their `MediaCounts` with --counts. REF is the `ConversationRef` JSON, T whole Unix seconds, DIR
// the folder "~" stands for (HOME when not given).
#include <cstdlib>
#include <iostream>

#include "imessage_records.hpp"
#include "imessage_source_args.hpp"

namespace orvale::dev {
namespace {

int run_imessage_media(Args args) {
  std::vector<std::string_view> rest(args.begin(), args.end());
  const bool counts = take_flag(rest, "--counts");
  const auto parsed = parse_messages_args(rest);
  if (!parsed || parsed->positional.size() != 1) return usage_error("imessage-media");
  ingest::DateRange window;
  std::filesystem::path home;
  if (const char* value = std::getenv("HOME")) home = value;
  for (const auto& [name, value] : parsed->extra) {
    if (name == "--home") {
      home = std::string(value);
      continue;
    }
    if (!read_window_option(name, value, window)) return usage_error("imessage-media");
  }
  const auto ref = ingest::deserialize_conversation_ref(parsed->positional.front());
  if (!ref) return fail(ref.error().text());
  auto source = open_messages(*parsed);
  if (!source) return fail(ingest::display_error_text(source.error()));
  if (counts) {
    const auto found = ingest::messages_media_counts(*source, *ref, window, home);
    if (!found) return fail(ingest::display_error_text(found.error()));
    std::cout << ingest::json::to_json(*found, 2) << '\n';
    return 0;
  }
  const auto found = ingest::read_media_attachments(*source, *ref, window, home);
  if (!found) return fail(ingest::display_error_text(found.error()));
  std::cout << ingest::json::to_json(*found, 2) << '\n';
  return 0;
}

const bool registered = register_verb({"imessage-media",
                                       "imessage-media (DB | --backup FOLDER) REF [--start T] [--end T] [--home DIR] "
                                       "[--counts] [--addressbook DIR] [--region R]   (REF: ConversationRef JSON)",
                                       run_imessage_media});

}  // namespace
}  // namespace orvale::dev
