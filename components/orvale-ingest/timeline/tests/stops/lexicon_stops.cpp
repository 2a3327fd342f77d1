// A broken built-in contract stops the program with a fixed message naming what broke.
#include <gtest/gtest.h>

#include <functional>

#include "orvale-ingest/testing/small_lexicons.hpp"
#include "orvale-ingest/timeline/lexicon.hpp"
#include "orvale-ingest/timeline/lexicon_scope.hpp"

namespace orvale::ingest {
namespace {

using J = nlohmann::ordered_json;

// Loads the small test lexicons, applies one edit in place and serializes the result, so each
// broken text differs from the working contract only by that edit.
std::string broken(const std::function<void(J&)>& change) {
  J contract = test::small_lexicons();
  change(contract);
  return contract.dump();
}

// Each case applies one edit to the working contract and gives a regular expression that the death
// output must match. Most patterns begin with a caret, so the message has to start the output
// rather than appear somewhere inside it.
TEST(LexiconStopsDeathTest, EachBrokenReferenceStopsWithItsMessage) {
  struct Case {
    const char* name;
    std::function<void(J&)> change;
    const char* message;
  };
  // A word repeated inside one person set stops with the same "two sets" message as a word shared
  // by two sets. An extra function-word measure over an unknown list stops with a plain lookup
  // message instead of a lexicon message. For the parse failures, dump() writes the whole contract
  // on one line, so only the line number is fixed and the column is matched by [0-9]+.
  const Case cases[] = {
      {"a missing measure", [](J& c) { c["measures"]["rates"].erase("netspeak"); },
       "^lexicons.json: missing measure netspeak\n"},
      {"an unknown list", [](J& c) { c["measures"]["politeness"]["please"] = J::array({"pleases"}); },
       "^lexicons.json: unknown list pleases\n"},
      {"an unknown emotion list", [](J& c) { c["measures"]["emotion_words"].push_back("fury"); },
       "^lexicons.json: unknown list fury\n"},
      {"a scope list that is missing", [](J& c) { c["scope"]["lists"].push_back("calm"); },
       "^lexicons.json: scope names unknown list calm\n"},
      {"a question mark outside the breaks", [](J& c) { c["scope"]["scope_breaks"] = ".,?"; },
       "^lexicons.json: a question mark is not a scope break\n"},
      {"a person word in two sets", [](J& c) { c["scope"]["person"]["second_person"].push_back("me"); },
       "^lexicons.json: person word me is in two sets\n"},
      {"a person word twice in one set", [](J& c) { c["scope"]["person"]["third_person"].push_back("he"); },
       "^lexicons.json: person word he is in two sets\n"},
      {"an extra function-word measure over an unknown list",
       [](J& c) { c["measures"]["function_words"]["zz_extra"] = J::array({"nowhere"}); }, "^no entry found for key\n"},
      {"an empty play emoji", [](J& c) { c["threads"]["play_emoji"].push_back(""); }, "^play emoji\n"},
      {"a two-code-point play emoji", [](J& c) { c["threads"]["play_emoji"].push_back("\U0001F44D\U0001F3FD"); },
       "^play emoji \U0001F44D\U0001F3FD is one code point\n"},
      {"a tone emoji with a variation selector", [](J& c) { c["tone"]["emoji"]["\u2764\uFE0F"] = 3; },
       "^tone emoji \u2764\uFE0F is one code point\n"},
      {"an empty tone emoji", [](J& c) { c["tone"]["emoji"][""] = 1; }, "^tone emoji\n"},
      {"a null value", [](J& c) { c["scope"]["quotes"]["open"] = nullptr; },
       "^lexicons.json parses: invalid type: unit value, expected a string at line 1 column [0-9]+\n"},
      {"a fraction as a window", [](J& c) { c["scope"]["negation"]["window"] = 3.5; },
       "^lexicons.json parses: invalid type: floating point `3.5`, expected u64 at line 1 column [0-9]+\n"},
  };
  for (const Case& c : cases) {
    const std::string text = broken(c.change);
    // The case name is streamed into the assertion, so a failure shows which edit did not stop as
    // expected.
    EXPECT_DEATH(build_lexicon(text), c.message) << c.name;
  }
}

// The expected message is the missing measure's, not the scope-break one, so family compilation
// runs and stops before the scope checks.
TEST(LexiconStopsDeathTest, FirstBrokenStepIsReported) {
  // Both the families and the scope are broken: the families are compiled first.
  const std::string text = broken([](J& c) {
    // A break set of only "." leaves out the question mark, which on its own would stop with the
    // scope-break message.
    c["scope"]["scope_breaks"] = ".";
    c["measures"]["rituals"].erase("good_night");
  });
  EXPECT_DEATH(build_lexicon(text), "^lexicons.json: missing measure good_night\n");
}

// The lexicon is built from the working contract, so only the mismatch between the text and its
// tokens can cause the stop.
TEST(LexiconStopsDeathTest, TokensOfAnotherTextStopTheScopeRules) {
  const CompiledLexicon lexicon = build_lexicon(test::small_lexicons().dump());
  const std::vector<std::string> tokens = {"you", "are", "sad", "today"};
  // The ids come from the lexicon's own vocabulary. The four tokens still disagree with the
  // three-word text, and the scope rules stop on that mismatch.
  const std::vector<TokenId> ids = lexicon.vocabulary.ids_of(tokens);
  EXPECT_DEATH(lexicon_scope_match(lexicon.scope, "you are sad", tokens, ids), "^scope layout disagrees with the tokens\n");
}

}  // namespace
}  // namespace orvale::ingest
