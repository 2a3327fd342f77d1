/*
 * Rekeys the tone lexicon's emoji weights from UTF-8 strings to single code points, and stops the
 * program on any key that is not exactly one code point.
 */
#include "orvale-ingest/text/tone_emojis.hpp"

#include "orvale-ingest/base/stop_program.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {

std::unordered_map<char32_t, std::int64_t> index_tone_emojis(const std::unordered_map<std::string, std::int64_t>& emoji) {
  std::unordered_map<char32_t, std::int64_t> table;
  table.reserve(emoji.size());
  for (const auto& [key, weight] : emoji) {
    // decode_at reads the byte at 0, so an empty key is stopped first.
    if (key.empty()) stop_program("tone emoji");
    const auto first = utf8::decode_at(key, 0);
    // U+2764 U+FE0F decodes with a first length of 3 out of 6 bytes, so it stops here.
    if (first.length != key.size()) stop_program("tone emoji " + key + " is one code point");
    table[first.value] = weight;
  }
  return table;
}

}  // namespace orvale::ingest
