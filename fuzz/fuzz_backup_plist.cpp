// Feeds arbitrary bytes, binary or XML, to the property-list reader of iPhone backups and asks for
// every value a backup is read by. None may fail; every text that comes out is valid UTF-8.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_check.hpp"
#include "orvale-ingest/sources/imessage/plist.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace {

using namespace orvale::ingest;

using orvale::fuzz::check;

void check_text(const std::optional<std::string>& text) {
  if (text) check(utf8::is_valid(*text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto root = PlistDictionary::parse(bytes);
  if (!root) return 0;
  (void)root->boolean("IsEncrypted");
  (void)root->date("Last Backup Date");
  check_text(root->string("Device Name"));
  if (const auto lockdown = root->dictionary("Lockdown")) {
    check_text(lockdown->string("DeviceName"));
    (void)lockdown->boolean("IsEncrypted");
  }
  return 0;
}
