// orvale-dev merge A.json B.json...: folds the WhatsApp conversations B... into the Messages
// conversation A and prints the result.
#include <iostream>
#include <vector>

#include "orvale-ingest/model/conversation.hpp"
#include "orvale-ingest/sources/merge/merge.hpp"
#include "verbs.hpp"

namespace orvale::dev {
namespace {

int run_merge(Args args) {
  if (args.empty()) return usage_error("merge");
  std::vector<ingest::Conversation> conversations;
  for (const std::string_view path : args) {
    auto conversation = ingest::parse_conversation_json(read_file(path));
    if (!conversation) return fail(std::string(path) + ": " + conversation.error().text());
    conversations.push_back(std::move(*conversation));
  }
  ingest::Conversation target = std::move(conversations.front());
  const auto merged = ingest::merge_conversations(target, std::span(conversations).subspan(1));
  if (!merged) return fail(ingest::display_error_text(merged.error()));
  std::cout << ingest::write_conversation_json(target) << '\n';
  return 0;
}

const bool registered = register_verb({"merge", "merge MESSAGES.json WHATSAPP.json...", run_merge});

}  // namespace
}  // namespace orvale::dev
