// Feeds arbitrary bytes to the redaction: the first byte picks the region, the rest is the text.
// It never fails, its hits are pieces of the text in order, and the result is the text with each
// hit's piece replaced by its placeholder (the lengths add up).
#include <cstdint>
#include <string>
#include <string_view>

#include "orvale-ingest/redact/redact.hpp"

#include "fuzz_check.hpp"

namespace {

using namespace orvale::ingest;
using orvale::fuzz::check;

constexpr std::string_view kRegions[] = {"US", "GB", "FR", "DE", "HU", "RU", "ZZ", ""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view region = kRegions[data[0] % std::size(kRegions)];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const UrlNotes notes{{std::string(text.substr(0, text.find(' '))), "note"}};
  const RedactedText out = redact_text(text, region, notes);
  std::size_t expected = text.size();
  std::size_t pos = 0;
  for (const RedactionHit& hit : out.hits) {
    check(!hit.original.empty());
    check(hit.note.has_value() == (hit.kind == RedactionKind::url && notes.contains(hit.original)));
    const std::size_t at = text.find(hit.original, pos);
    check(at != std::string_view::npos);
    pos = at + hit.original.size();
    expected = expected - hit.original.size() + redaction_placeholder(hit).size();
  }
  check(out.text.size() == expected);
  if (out.hits.empty()) check(out.text == text);
  return 0;
}
