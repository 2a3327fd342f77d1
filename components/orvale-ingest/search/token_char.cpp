#include "orvale-ingest/search/token_char.hpp"

#include "orvale-ingest/text/unicode_properties.hpp"

namespace orvale::ingest {
namespace {

bool is_cjk(char32_t c) noexcept {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x2FFFF);
}

}  // namespace

SearchCharRole search_char_role(char32_t c) noexcept {
  if (c == 0x27 || c == 0x2BC || c == 0x2018 || c == 0x2019) return SearchCharRole::dropped;
  // The same Unicode 17 tables as the word counter, so search and word counts agree on letters.
  if (!unicode::is_alphabetic(c) && !unicode::is_number(c)) return SearchCharRole::ends;
  return is_cjk(c) ? SearchCharRole::alone : SearchCharRole::joins;
}

}  // namespace orvale::ingest
