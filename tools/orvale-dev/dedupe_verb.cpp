// orvale-dev dedupe CONVERSATION.json...: removes the user's repeated texts across the given
// conversations as a portrait request does (12-word minimum of the shipped portrait contract) and
// prints the number removed and the conversations that remain.
#include <iostream>
#include <vector>

#include "orvale-ingest/model/conversation.hpp"
#include "orvale-ingest/portrait/duplicates.hpp"
#include "verbs.hpp"

namespace orvale::dev {
namespace {

constexpr std::uint64_t kShippedMinWords = 12;

int run_dedupe(Args args) {
  if (args.empty()) return usage_error("dedupe");
  std::vector<ingest::Conversation> conversations;
  for (const std::string_view path : args) {
    auto conversation = ingest::parse_conversation_json(read_file(path));
    if (!conversation) return fail(std::string(path) + ": " + conversation.error().text());
    conversations.push_back(std::move(*conversation));
  }
  const std::uint64_t removed = ingest::remove_duplicate_messages(conversations, kShippedMinWords);
  std::string out = "{\"removed\":" + std::to_string(removed) + ",\"conversations\":[";
  for (std::size_t i = 0; i < conversations.size(); ++i) {
    if (i) out += ',';
    ingest::serialize_conversation(conversations[i], out);
  }
  out += "]}";
  std::cout << out << '\n';
  return 0;
}

const bool registered = register_verb({"dedupe", "dedupe CONVERSATION.json...", run_dedupe});

}  // namespace
}  // namespace orvale::dev
