/*
 * Reads only the function-word measures from the lexicons contract and turns them into a sorted
 * list of lexicon list names. The `RecordDef` specialisations tell the JSON codec which fields to
 * read. The test shows that a contract with a scope field removed still reads.
 * `portrait_function_word_lists` parses the built-in text on its first call and keeps the result
 * for the rest of the program.
 */
#include "orvale-ingest/portrait/function_word_lists.hpp"

#include <algorithm>

#include "orvale-ingest/base/stop_program.hpp"
#include "orvale-ingest/json/codec.hpp"
#include "orvale-ingest/timeline/lexicons_contract.hpp"

namespace orvale::ingest::json {

template <> struct RecordDef<portrait::Measures> {
  static constexpr std::string_view expecting = "struct Measures";
  static constexpr auto fields = std::make_tuple(field<&portrait::Measures::function_words>("function_words"));
};

template <> struct RecordDef<portrait::Lexicons> {
  static constexpr std::string_view expecting = "struct Lexicons";
  static constexpr auto fields = std::make_tuple(field<&portrait::Lexicons::measures>("measures"));
};

}  // namespace orvale::ingest::json

namespace orvale::ingest {
namespace portrait {

json::Result<Lexicons> parse_portrait_lexicons(std::string_view text) { return json::from_json<Lexicons>(text); }

std::vector<std::string> function_word_lists_of(const Lexicons& lexicons) {
  std::vector<std::string> names;
  for (const auto& [measure, lists] : lexicons.measures.function_words) names.insert(names.end(), lists.begin(), lists.end());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace portrait

const std::vector<std::string>& portrait_function_word_lists() {
  static const std::vector<std::string> names = [] {
    auto read = portrait::parse_portrait_lexicons(built_in_lexicons_text());
    // A built-in contract that does not parse ends the program rather than yielding an empty list.
    if (!read) stop_program("contracts/stats/lexicons.json parses: " + read.error().text());
    return portrait::function_word_lists_of(*read);
  }();
  return names;
}

}  // namespace orvale::ingest
