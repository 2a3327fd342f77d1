// Feeds arbitrary bytes to the shared text routines. None may fail; each keeps its promises on
// any input: the HTML passes and the reference decoder never lengthen a text, word segments cover
// the text exactly and the word count is the number of segments with a word character, decoding gives valid UTF-8, and normalising twice changes nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "orvale-ingest/text/clean_text.hpp"
#include "orvale-ingest/text/csv.hpp"
#include "orvale-ingest/text/document_text.hpp"
#include "orvale-ingest/text/handle_key.hpp"
#include "orvale-ingest/text/html.hpp"
#include "orvale-ingest/text/normalize.hpp"
#include "orvale-ingest/text/utf8.hpp"
#include "orvale-ingest/text/word_count.hpp"
#include "orvale-ingest/text/word_segments.hpp"

#include "fuzz_check.hpp"

namespace {

using namespace orvale::ingest;
using orvale::fuzz::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  check(html_to_plain_text(input).size() <= input.size());
  check(decode_html_entities(input).size() <= input.size());

  std::size_t covered = 0;
  std::uint64_t word_segments = 0;
  WordSegments segments(input);
  while (auto segment = segments.next()) {
    check(segment->data() == input.data() + covered && !segment->empty());
    covered += segment->size();
    bool word = false;
    for (std::size_t i = 0; i < segment->size(); i += utf8::decode_at(*segment, i).length) {
      word |= unicode::is_word_char(utf8::decode_at(*segment, i).value);
    }
    word_segments += word;
  }
  check(covered == input.size());
  check(count_text_words(input) == word_segments);

  const DocumentText doc = decode_text_file_bytes(input);
  check(utf8::is_valid(doc.text));

  const std::string normalized = normalize_text(input);
  check(utf8::is_valid(normalized) && normalize_text(normalized) == normalized);

  (void)parse_csv_rows(doc.text);
  (void)clean_text_value(doc.text);
  (void)clean_person_name(doc.text);
  (void)handle_key(doc.text, "US");
  return 0;
}
