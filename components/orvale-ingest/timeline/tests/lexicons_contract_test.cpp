/*
 * Checks that parse_lexicons reads the lexicon contract as specified. Inputs are the built-in
 * contract text, or a small contract from test::small_lexicons that each test edits as nlohmann
 * ordered_json and dumps back to text. The tests pin what a successful read holds: list, measure,
 * tone and scope contents, with sizes and sample values. They show that key order, undeclared keys
 * and repeated map keys leave the result unchanged, and that values are kept exactly as written.
 * They also fix the message and position each kind of malformed input reports. Every test builds
 * its own input, so nothing carries over between tests.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "orvale-ingest/testing/json_test_support.hpp"
#include "orvale-ingest/testing/small_lexicons.hpp"
#include "orvale-ingest/timeline/lexicons_contract.hpp"

namespace orvale::ingest {
namespace {

using J = nlohmann::ordered_json;
using test::error_text;

// These counts describe the built-in contract's current contents, so any edit to that contract
// must update the matching numbers here.
TEST(ParseLexicons, BuiltInContractReadsWhole) {
  const auto read = parse_lexicons(built_in_lexicons_text());
  ASSERT_TRUE(read) << read.error().text();
  EXPECT_EQ(read->lists.size(), 367u);
  const std::vector<std::string>& i = read->lists.at("i").entries;
  // std::find is used because entries keep their written order; the reader neither sorts nor
  // deduplicates them (see ValuesAreReadAsWritten).
  for (const std::string_view e : {"i", "me", "i'm", "i'd've"}) EXPECT_NE(std::find(i.begin(), i.end(), e), i.end()) << e;
  EXPECT_EQ(read->measures.rates.size(), 24u);
  // A rate names the lists it draws on, and comparing whole vectors makes their order part of the
  // expectation.
  EXPECT_EQ(read->measures.rates.at("negative_emotion"), (std::vector<std::string>{"negemo", "anger", "anxiety", "sadness"}));
  EXPECT_EQ(read->threads.play_emoji.size(), 8u);
  EXPECT_EQ(read->tone.emoticons.size(), 73u);
  EXPECT_EQ(read->tone.emoji.size(), 146u);
  EXPECT_EQ(read->tone.boosters.size(), 64u);
  EXPECT_EQ(read->tone.dampeners.size(), 21u);
  EXPECT_EQ(read->tone.negators.size(), 39u);
  EXPECT_EQ(read->tone.words.at("suicide"), -4);
  EXPECT_EQ(read->tone.emoji.at("\u2764"), 3);
  EXPECT_EQ(read->tone.emoticons.at("</3"), -3);
  EXPECT_EQ(read->scope.lists.size(), 40u);
  // The escapes of the ASCII text read as the code points they name.
  EXPECT_EQ(read->scope.scope_breaks, "\n.,;:!?\u2026()\u2014\u2013\uFF1F");
  EXPECT_EQ(read->scope.negation.question_marks, "?\uFF1F");
  EXPECT_EQ(read->scope.quotes.open, "\u201C\"");
  EXPECT_EQ(read->scope.negation.window, 3u);
  EXPECT_EQ(read->scope.person.window, 6u);
  EXPECT_EQ(read->scope.person.after_window, 3u);
  EXPECT_EQ(read->scope.negation.pseudo_negations.size(), 40u);
  EXPECT_EQ(read->scope.idioms.size(), 24u);
  const std::string_view text = built_in_lexicons_text();
  // The raw text must end with a closing brace followed by CRLF, and the next check requires every
  // byte to be below 0x80.
  EXPECT_TRUE(text.ends_with("}\r\n"));
  EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
}

TEST(ParseLexicons, KeyOrderAndUndeclaredKeysDoNotMatter) {
  J contract = test::small_lexicons();
  const auto plain = parse_lexicons(contract.dump());
  ASSERT_TRUE(plain) << plain.error().text();
  // Reversed key order at the top and inside the scope, and new keys with nested values.
  J reversed = J::object();
  // ordered_json keeps insertion order, so walking the original from the back rebuilds the top
  // level with its keys reversed.
  for (auto it = contract.rbegin(); it != contract.rend(); ++it) reversed[it.key()] = it.value();
  // An undeclared key holding nested objects, arrays and a null must be skipped without error,
  // whatever its depth.
  reversed["extra"] = {{"deep", {{"deeper", {1, 2, {{"x", nullptr}}}}}}};
  reversed["lists"]["i"]["references"] = J::array({"somewhere"});
  reversed["scope"]["negation"]["note"] = {{"a", {1.5, "b"}}};
  // measures is rebuilt from its seven members in a hand-picked order, since reversing the top
  // level does not reorder anything inside it.
  reversed["measures"] = {{"threads", contract["measures"]["threads"]}, {"rates", contract["measures"]["rates"]},
                          {"affection", contract["measures"]["affection"]},
                          {"emotion_words", contract["measures"]["emotion_words"]},
                          {"rituals", contract["measures"]["rituals"]},
                          {"politeness", contract["measures"]["politeness"]},
                          {"function_words", contract["measures"]["function_words"]}};
  const auto shuffled = parse_lexicons(reversed.dump());
  ASSERT_TRUE(shuffled) << shuffled.error().text();
  // Only these fields are compared between the two reads.
  EXPECT_EQ(shuffled->lists.size(), plain->lists.size());
  EXPECT_EQ(shuffled->lists.at("posemo").entries, plain->lists.at("posemo").entries);
  EXPECT_EQ(shuffled->measures.rates, plain->measures.rates);
  EXPECT_EQ(shuffled->tone.words, plain->tone.words);
  EXPECT_EQ(shuffled->scope.person.third_person, plain->scope.person.third_person);
}

TEST(ParseLexicons, RepeatedMapKeysKeepTheLaterValue) {
  std::string text = test::small_lexicons().dump();
  // Repeats inside maps are no error; the later value stands.
  const auto insert_after = [&](std::string_view anchor, std::string_view addition) {
    // find takes the first match, and dump() without an indent writes no spaces, which these
    // space-free anchors rely on.
    const std::size_t at = text.find(anchor);
    ASSERT_NE(at, std::string::npos) << anchor;
    text.insert(at + anchor.size(), addition);
  };
  // Each inserted member lands before the original, so the original is the later one and its value
  // is what the assertions expect.
  insert_after(R"("lists":{)", R"("anger":{"entries":["first"]},)");
  insert_after(R"("words":{)", R"("bad":-1,)");
  insert_after(R"("rates":{)", R"("you":["we"],)");
  const auto read = parse_lexicons(text);
  ASSERT_TRUE(read) << read.error().text();
  // These are small_lexicons' own values. Repeated map keys are accepted, unlike repeated record
  // fields, which PositionsAndTrailingText shows are errors.
  EXPECT_EQ(read->lists.at("anger").entries, (std::vector<std::string>{"angry", "furious", "hate"}));
  EXPECT_EQ(read->tone.words.at("bad"), -2);
  EXPECT_EQ(read->measures.rates.at("you"), (std::vector<std::string>{"you"}));
}

TEST(ParseLexicons, ValuesAreReadAsWritten) {
  J contract = test::small_lexicons();
  // Case, doubled spaces, a leading space and duplicates all survive. A valence of 7 and a window
  // of 0 are likewise stored without range checks.
  contract["lists"]["odd"] = {{"entries", {"Happy", "so  happy", " x", "happy", "happy"}}};
  contract["tone"]["words"]["ecstatic"] = 7;
  contract["scope"]["negation"]["window"] = 0;
  contract["lists"]["empty"] = {{"entries", J::array()}};
  const auto read = parse_lexicons(contract.dump());
  ASSERT_TRUE(read) << read.error().text();
  EXPECT_EQ(read->lists.at("odd").entries, (std::vector<std::string>{"Happy", "so  happy", " x", "happy", "happy"}));
  EXPECT_EQ(read->tone.words.at("ecstatic"), 7);
  EXPECT_EQ(read->scope.negation.window, 0u);
  EXPECT_TRUE(read->lists.at("empty").entries.empty());
}

TEST(ParseLexicons, ReaderErrorsNameWhatAndWhere) {
  struct Case {
    const char* name;
    std::function<void(J&)> change;
    // Compared against error().message, which excludes the position; has_position checks
    // separately that a position was attached.
    std::string_view message;  // without the position
  };
  // Each case edits a fresh copy of the small contract. The window 3.0 fails because dump writes
  // it as a floating-point number. The valence 9223372036854775808 is one past the largest i64.
  // The quotes record accepts a three-element array, so two elements are too few, and a fourth
  // makes the reader stop with trailing characters.
  const Case cases[] = {
      {"null", [](J& c) { c["scope"]["quotes"]["open"] = nullptr; }, "invalid type: unit value, expected a string"},
      {"null record", [](J& c) { c["tone"] = nullptr; }, "invalid type: unit value, expected struct ToneLexicon"},
      {"missing suffixes", [](J& c) { c["scope"]["negation"].erase("negator_suffixes"); },
       "missing field `negator_suffixes`"},
      {"missing function words", [](J& c) { c["measures"].erase("function_words"); }, "missing field `function_words`"},
      {"missing lists", [](J& c) { c.erase("lists"); }, "missing field `lists`"},
      {"window as a fraction", [](J& c) { c["scope"]["negation"]["window"] = 3.0; },
       "invalid type: floating point `3.0`, expected u64"},
      {"negative window", [](J& c) { c["scope"]["person"]["window"] = -1; }, "invalid value: integer `-1`, expected u64"},
      {"fractional valence", [](J& c) { c["tone"]["words"]["good"] = 2.5; },
       "invalid type: floating point `2.5`, expected i64"},
      {"valence as text", [](J& c) { c["tone"]["words"]["good"] = "2"; }, "invalid type: string \"2\", expected i64"},
      {"valence too large", [](J& c) { c["tone"]["words"]["good"] = 9223372036854775808ull; },
       "invalid value: integer `9223372036854775808`, expected i64"},
      {"short quotes array", [](J& c) { c["scope"]["quotes"] = {"\"", "\""}; },
       "invalid length 2, expected struct QuotesLexicon with 3 elements"},
      {"long quotes array", [](J& c) { c["scope"]["quotes"] = {"\"", "\"", ">", "x"}; }, "trailing characters"},
      {"entry not a string", [](J& c) { c["lists"]["i"]["entries"][0] = 1; },
       "invalid type: integer `1`, expected a string"},
      {"lists as array", [](J& c) { c["lists"] = J::array(); }, "invalid type: sequence, expected a map"},
  };
  for (const Case& c : cases) {
    J contract = test::small_lexicons();
    c.change(contract);
    const auto read = parse_lexicons(contract.dump());
    // ASSERT ends the whole test at the first case that parses, so the cases after it go
    // unchecked.
    ASSERT_FALSE(read) << c.name;
    EXPECT_EQ(read.error().message, c.message) << c.name;
    EXPECT_TRUE(read.error().has_position()) << c.name;
  }
}

TEST(ParseLexicons, ArrayFormReadsLikeTheObject) {
  J contract = test::small_lexicons();
  // A three-element array stands for quotes, its first two elements read as open and close.
  contract["scope"]["quotes"] = {"\u201C", "\u201D", ">"};
  // person as an array gives window, after_window and then three lists, the last of which is
  // third_person.
  contract["scope"]["person"] = {6, 3, J::array({"i"}), J::array({"you"}), J::array({"she"})};
  const auto read = parse_lexicons(contract.dump());
  ASSERT_TRUE(read) << read.error().text();
  EXPECT_EQ(read->scope.quotes.close, "\u201D");
  EXPECT_EQ(read->scope.person.after_window, 3u);
  EXPECT_EQ(read->scope.person.third_person, std::vector<std::string>{"she"});
}

TEST(ParseLexicons, PositionsAndTrailingText) {
  const std::string good = test::small_lexicons().dump();
  // Trailing space, CR, LF and tab are accepted after the document; error_text renders a success
  // as "ok".
  EXPECT_EQ(error_text(parse_lexicons(good + " \r\n\t")), "ok");
  // The dump fills columns 1 to good.size(), the space is the next column, and x lands at
  // good.size() + 2.
  EXPECT_EQ(error_text(parse_lexicons(good + " x")), fmt::format("trailing characters at line 1 column {}", good.size() + 2));
  EXPECT_EQ(error_text(parse_lexicons("{\n  \"threads\": {\"play_emoji\": []},\n  \"threads\": {}\n}")),
            "duplicate field `threads` at line 3 column 11");
  // Columns 24 to 30 hold the second "lists", so again the position is its closing quote.
  EXPECT_EQ(error_text(parse_lexicons("{\n\"scope\": {\"lists\": [], \"lists\": []}}")),
            "duplicate field `lists` at line 2 column 30");
  // An array at the top is read as the positional form of Lexicons, which needs five elements.
  // Column 2 is the closing bracket.
  EXPECT_EQ(error_text(parse_lexicons("[]")), "invalid length 0, expected struct Lexicons with 5 elements at line 1 column 2");
  EXPECT_EQ(error_text(parse_lexicons("7")), "invalid type: integer `7`, expected struct Lexicons at line 1 column 1");
  std::string deep = std::string(200, '[') + std::string(200, ']');
  // The prefix {"about": takes ten columns, so column 137 is the 127th opening bracket, the 128th
  // nested level counting the outer object.
  EXPECT_EQ(error_text(parse_lexicons("{\"about\": " + deep + "}")), "recursion limit exceeded at line 1 column 137");
}

}  // namespace
}  // namespace orvale::ingest
