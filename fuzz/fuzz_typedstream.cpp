// Feeds arbitrary bytes to the typedstream body readers as a Messages attributedBody. None may
// fail or read outside the blob; every text they give is valid UTF-8, and a transcript is trimmed
// and never empty.
#include <cstdint>
#include <string_view>

#include "orvale-ingest/sources/imessage/typedstream.hpp"
#include "orvale-ingest/text/typedstream_string.hpp"
#include "orvale-ingest/text/unicode.hpp"
#include "orvale-ingest/text/utf8.hpp"

#include "fuzz_check.hpp"

namespace {

using namespace orvale::ingest;
using orvale::fuzz::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view blob(reinterpret_cast<const char*>(data), size);
  if (const auto text = attributed_body_text(blob)) check(utf8::is_valid(*text));
  if (const auto transcript = typedstream_audio_transcription(blob)) {
    check(utf8::is_valid(*transcript) && !transcript->empty() && unicode::trim(*transcript) == *transcript);
  }
  for (std::size_t at = 0; at <= size && at < 64; ++at) {
    if (const auto s = read_typedstream_string(blob, at)) check(utf8::is_valid(*s));
  }
  return 0;
}
