// Feeds arbitrary bytes to the document readers. A read either fails cleanly or gives a record
// whose written text reads back to the same bytes; a generic value is the same by either road.
#include <cstdint>
#include <string>
#include <string_view>

#include "orvale-ingest/json/value.hpp"
#include "orvale-ingest/model/conversation.hpp"
#include "orvale-ingest/model/store_index.hpp"
#include "orvale-ingest/model/stored_source.hpp"

#include "fuzz_check.hpp"

namespace {

using namespace orvale::ingest;
using orvale::fuzz::check;

template <class T, class Parse, class Write> void round_trip(std::string_view input, Parse parse, Write write) {
  auto first = parse(input);
  if (!first) return;
  const std::string text = write(*first);
  auto second = parse(text);
  check(second && write(*second) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The generic value read from text equals the one built from a buffered tree of the same text.
  if (const auto value = json::parse_json_value_bytes(input)) {
    json::TextReader rd(input);
    json::ContentTree tree;
    const auto root = tree.parse_value(rd);
    if (!root || !(json::to_json_value(tree.ref(*root)) == *value)) std::abort();
  }
  round_trip<Conversation>(input, parse_conversation_json, write_conversation_json);
  round_trip<StoredSource>(input, parse_stored_source_json, serialize_stored_source);
  round_trip<Message>(input, [](std::string_view t) { return deserialize_message(t); },
                      [](const Message& m) { return json::to_json(m); });
  round_trip<Index>(input, parse_chat_index, serialize_index);
  return 0;
}
