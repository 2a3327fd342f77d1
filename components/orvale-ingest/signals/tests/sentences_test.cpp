/*
 * Checks sentence splitting on worked examples and the trimming of span ends.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/signals/sentences.hpp"

namespace orvale::ingest {
namespace {

using Spans = std::vector<SentenceSpan>;

TEST(SplitSentences, TerminatorsLinesAndAbbreviations) {
  struct Case {
    std::string_view text;
    Spans spans;
  };
  // Traced cases: in "Step 1. Go." the word "1" is no ASCII letter, so the stop ends a sentence at
  // 7; "p.m" is no listed abbreviation, so "p.m." ends one at 17; in "Stop. . Go" the lone stop
  // has an empty word and forms the span [6,7).
  const Case cases[] = {
      {"Hi there. How are you?", {{0, 9}, {10, 22}}},
      {"Wait... what?!", {{0, 7}, {8, 14}}},
      {"He said \u201Cstop.\u201D Then left.", {{0, 15}, {16, 26}}},
      {"Dr. Smith arrived.", {{0, 18}}},
      {"See e.g. the list.", {{0, 18}}},
      {"J. Doe wrote.", {{0, 13}}},
      {"It costs 3.50 now.", {{0, 18}}},
      {"Step 1. Go.", {{0, 7}, {8, 11}}},
      {"see you at 5 p.m. tomorrow", {{0, 17}, {18, 26}}},
      {"(Wow!) yes", {{0, 6}, {7, 10}}},
      {"ok.Bye", {{0, 6}}},
      {"a\n\nb", {{0, 1}, {3, 4}}},
      {"  \t\n ", {}},
      {"", {}},
      {"Done.\u00A0Next", {{0, 5}, {6, 10}}},
      {"Done.\u3000Next", {{0, 5}, {6, 10}}},
      {"MRS. Jones. PROF. X", {{0, 11}, {12, 19}}},
      {"caf\u00e9. Next", {{0, 5}, {6, 10}}},  // a word with a non-ASCII code point ends a sentence
      {"Stop. . Go", {{0, 5}, {6, 7}, {8, 10}}},
      {"one\rtwo", {{0, 7}}},  // a carriage return is white space, not a line break
      {"Really?!' she asked", {{0, 9}, {10, 19}}},
      {"\u2026 and then", {{0, 1}, {2, 10}}},
  };
  for (const Case& c : cases) EXPECT_EQ(split_sentences(c.text), c.spans) << c.text;
}

TEST(PushTrimmedSpan, TrimsWhiteSpaceAndDropsEmptyRanges) {
  const std::u32string text = U" ab \u2003";
  Spans spans;
  // [0,5) is trimmed to [1,3); [3,5) holds only a space and an em space and is dropped; [2,2) is
  // empty and is dropped.
  push_trimmed_span(text, spans, 0, text.size());
  push_trimmed_span(text, spans, 3, 5);
  push_trimmed_span(text, spans, 2, 2);
  EXPECT_EQ(spans, (Spans{{1, 3}}));
}

}  // namespace
}  // namespace orvale::ingest
