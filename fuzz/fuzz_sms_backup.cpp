// Feeds arbitrary bytes to the SMS backup scanner and reader. The scanner's names and values lie
// inside the input, in order, and every value decodes to valid UTF-8 no longer than four times its
// raw bytes (a reference of three bytes or more gives at most four); the reader never fails, and
// gives threads in key order whose key is their sorted participants joined with ",", with unique
// message ids and valid texts.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "fuzz_check.hpp"
#include "orvale-ingest/sources/chat_download/sms.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace {

using namespace orvale::ingest;
using orvale::fuzz::check;

bool inside(std::string_view part, std::string_view whole) {
  return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  SmsTagScanner scanner(input);
  SmsElement element;
  const char* last = input.data();
  std::string buffer;
  while (scanner.next(element)) {
    check(inside(element.name, input) && element.name.data() >= last);
    last = element.name.data();
    for (const SmsAttribute& a : element.attributes) {
      check(inside(a.name, input) && inside(a.value, input) && a.name != "data");
      const std::string_view decoded = decode_sms_attribute_value(a.value, buffer);
      check(utf8::is_valid(decoded) && decoded.size() <= 4 * a.value.size());
    }
  }

  const ChatDownload download = read_sms_backup(input);
  check(std::ranges::is_sorted(download.threads, {}, &ChatThread::id));
  for (const ChatThread& t : download.threads) {
    check(!t.messages.empty() && !t.participants.empty() && std::ranges::is_sorted(t.participants));
    std::string key = t.participants.front();
    for (std::size_t i = 1; i < t.participants.size(); ++i) key += "," + t.participants[i];
    check(key == t.id);
    check((t.kind == ThreadKind::direct) == (t.participants.size() == 1));
    std::set<std::string_view> ids;
    for (const ChatMessage& m : t.messages) {
      check(ids.insert(m.id).second && utf8::is_valid(m.text));
      check(m.sender == "me" || std::ranges::find(t.participants, m.sender) != t.participants.end());
    }
  }
  for (const auto& [address, name] : download.names) check(!name.empty() && utf8::is_valid(name));
  return 0;
}
