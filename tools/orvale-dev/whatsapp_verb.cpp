// orvale-dev whatsapp PATH --tz ZONE [--self NAME] [--dash]: reads a WhatsApp export (a .zip, a
// chat text file or a folder) and prints its conversation. Without --dash the bracketed form is
// tried first and the dash form when that finds no message, as an import does; without --self no
// sender is the user.
#include <iostream>
#include <optional>
#include <string>

#include "orvale-ingest/sources/whatsapp/whatsapp.hpp"
#include "verbs.hpp"

namespace orvale::dev {
namespace {

int run_whatsapp(Args args) {
  std::optional<std::string_view> path;
  std::optional<std::string_view> zone;
  std::string self(ingest::kNoSelfLabel);
  bool dash_only = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--tz" && i + 1 < args.size()) {
      zone = args[++i];
    } else if (args[i] == "--self" && i + 1 < args.size()) {
      self = args[++i];
    } else if (args[i] == "--dash") {
      dash_only = true;
    } else if (!path && !args[i].starts_with("--")) {
      path = args[i];
    } else {
      return usage_error("whatsapp");
    }
  }
  if (!path || !zone) return usage_error("whatsapp");

  const auto exported = ingest::read_whatsapp_export(std::string(*path));
  if (!exported) return fail(ingest::display_error_text(exported.error()));
  const auto conversation =
      dash_only ? ingest::parse_whatsapp_chat(exported->text, ingest::WhatsAppParseOptions{std::string(*zone), self, true})
                : ingest::read_whatsapp_conversation(exported->text, *zone, self);
  if (!conversation) return fail(ingest::display_error_text(conversation.error()));
  std::cout << ingest::write_conversation_json(*conversation) << '\n';
  return 0;
}

const bool registered =
    register_verb({"whatsapp", "whatsapp PATH --tz ZONE [--self NAME] [--dash]", run_whatsapp});

}  // namespace
}  // namespace orvale::dev
