/*
 * Tests the built-in list names and the narrow parser on a small contract edited step by step: a
 * removed scope field, unordered and repeated list names, an empty measure map, and three parse
 * errors.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/portrait/function_word_lists.hpp"
#include "orvale-ingest/testing/json_test_support.hpp"
#include "orvale-ingest/testing/small_lexicons.hpp"

namespace orvale::ingest {
namespace {

using J = nlohmann::ordered_json;
using test::error_text;

TEST(PortraitFunctionWordLists, NarrowViewReadsOnlyWhatItNeeds) {
  EXPECT_EQ(portrait_function_word_lists(),
            (std::vector<std::string>{"adverbs", "articles", "auxiliary_verbs", "conjunctions", "impersonal_pronouns",
                                      "negations", "personal_pronouns", "prepositions", "quantifiers"}));
  // Equal addresses show that each call returns the same stored vector.
  EXPECT_EQ(&portrait_function_word_lists(), &portrait_function_word_lists());

  J contract = test::small_lexicons();
  contract["scope"]["negation"].erase("negator_suffixes");  // the narrow view skips the scope
  contract["measures"]["function_words"] = {{"b", {"zeta", "alpha"}}, {"a", J::array({"zeta"})}};
  auto read = portrait::parse_portrait_lexicons(contract.dump());
  ASSERT_TRUE(read) << read.error().text();
  // Measure "a" comes before "b", giving zeta, zeta, alpha, which sorting turns into alpha, zeta,
  // zeta.
  EXPECT_EQ(portrait::function_word_lists_of(*read), (std::vector<std::string>{"alpha", "zeta", "zeta"}));

  contract["measures"]["function_words"] = J::object();
  read = portrait::parse_portrait_lexicons(contract.dump());
  ASSERT_TRUE(read);
  EXPECT_TRUE(portrait::function_word_lists_of(*read).empty());

  contract["measures"].erase("function_words");
  // Only the first 30 characters are compared, the fixed start of the missing-field message.
  EXPECT_EQ(error_text(portrait::parse_portrait_lexicons(contract.dump())).substr(0, 30), "missing field `function_words`");
  EXPECT_EQ(error_text(portrait::parse_portrait_lexicons("{\"measures\":{\"function_words\":{}}} x")),
            "trailing characters at line 1 column 36");
  EXPECT_EQ(error_text(portrait::parse_portrait_lexicons("{\"measures\":{\"function_words\":{\"a\":[1]}}}")),
            "invalid type: integer `1`, expected a string at line 1 column 37");
}

}  // namespace
}  // namespace orvale::ingest
