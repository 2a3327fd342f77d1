/*
 * Checks lexicon_tone against a small test lexicon. It covers the tone arithmetic in hundredths of
 * a point, how the message kind decides whether there is a tone, the per-message counts and flags,
 * and that the one-pass matcher counts what each measure's own scan counts. Every test scores
 * through score(), which reuses one lexicon built on first use.
 */
#include <gtest/gtest.h>

#include <random>

#include "orvale-ingest/testing/small_lexicons.hpp"
#include "orvale-ingest/timeline/lexicon_scope.hpp"
#include "orvale-ingest/timeline/lexicon_tokens.hpp"
#include "orvale-ingest/timeline/tone.hpp"

namespace orvale::ingest {
namespace {

// The function-local static builds the lexicon on the first call only, and every later call
// returns the same object.
const CompiledLexicon& small() {
  static const CompiledLexicon lexicon = build_lexicon(test::small_lexicons().dump());
  return lexicon;
}

MessageScores score(std::string_view text, MessageKind kind = MessageKind::text) {
  return lexicon_tone(small(), text, kind);
}

TEST(LexiconTone, ToneArithmetic) {
  // Worked traces. "not very good": the booster lifts 200 to 229, then the negator within three
  // tokens gives -74*229/100, truncated to -169. "so BAD": -200, then -73 for shouting because the
  // text holds a lowercase letter, then -29 for the booster, giving -302. "GOOD" alone keeps 200
  // because no a-z appears anywhere. "GoOD" is not shouted, since it holds a lowercase letter.
  struct Case {
    std::string_view text;
    std::int64_t tone_x100;
  };
  // Only the first "but" splits. In "bad but good but bad" the first bad is halved and both later
  // words are scaled by 1.5. Exclamations add 29 each, at most four, and only to a non-zero sum,
  // so "!!!" and "good bad!!" stay 0. "good:)" is one whitespace piece, so no emoticon is found.
  // "not a b c good" puts the negator four tokens back, outside the window.
  const Case cases[] = {
      {"good", 200},
      {"not good", -148},
      {"very good", 229},
      {"kinda good", 171},
      {"not very good", -169},
      {"I don't love it", -222},
      {"this is GOOD", 273},
      {"GOOD", 200},
      {"Good", 200},
      {"GoOD", 200},
      {"so BAD", -302},
      {"good but bad", -200},
      {"bad but good but bad", -100 + 300 - 300},
      {"good!!!", 287},
      {"good!!!!!!", 316},
      {"bad!", -229},
      {"!!!", 0},
      {"good :)", 400},
      {"good:)", 200},
      {":( :(", -400},
      {"\U0001F60D\U0001F60D", 600},
      {"good bad", 0},
      {"good bad!!", 0},
      {"nope good", -148},
      {"not a b good", -148},
      {"not a b c good", 200},
      {"hate", -300},
      {"", 0},
  };
  // The text is streamed with each failure so the failing case can be told apart.
  for (const Case& c : cases) EXPECT_EQ(score(c.text).tone_x100, c.tone_x100) << c.text;
}

// Image and attachment messages are never text messages, so their tone stays 0. A voice message is
// text only when its text is not empty.
TEST(LexiconTone, KindDecidesWhetherThereIsATone) {
  EXPECT_EQ(score("good", MessageKind::image).tone_x100, 0);
  EXPECT_FALSE(score("good", MessageKind::image).text_message);
  EXPECT_FALSE(score("good", MessageKind::attachment).text_message);
  EXPECT_TRUE(score("good", MessageKind::voice).text_message);
  EXPECT_EQ(score("good", MessageKind::voice).tone_x100, 200);
  EXPECT_FALSE(score("", MessageKind::voice).text_message);
  // The measures are counted whatever the kind.
  EXPECT_EQ(score("I am happy", MessageKind::image).rates[0], 1u);
}

// With kind text, an empty message still counts as a text message, while every count, set and flag
// stays empty or zero.
TEST(LexiconTone, EmptyTextGivesNothing) {
  const MessageScores s = score("");
  EXPECT_TRUE(s.text_message);
  EXPECT_EQ(s.words, 0u);
  EXPECT_TRUE(s.emoji.empty() && s.topic_words.empty() && s.emotion_words.empty());
  EXPECT_EQ(s.rates, decltype(s.rates){});
  EXPECT_FALSE(s.question || s.play || s.closing || s.good_morning || s.love_you);
}

// "7seconds" is not a big word because a big word must start with a-z. Topic words are lowercased,
// deduplicated, at least four bytes long and not function words. Emoji are kept per code point in
// the scored ranges, so the skin-tone modifier, the variation selector and U+1F2FF are left out.
// Words split on any Unicode white space, including no-break and ideographic spaces.
TEST(LexiconTone, MessageMeasures) {
  EXPECT_TRUE(score("Thanks???").question);
  EXPECT_TRUE(score("\uFF1F").question);
  EXPECT_FALSE(score("Thanks!").question);
  EXPECT_EQ(score("extraordinary 7seconds").rates[kBigWordsSlot], 1u);
  EXPECT_EQ(score("pizza pizza PIZZA").topic_words, std::unordered_set<std::string>{"pizza"});
  EXPECT_TRUE(score("the cat sat").topic_words.empty());
  EXPECT_EQ(score("this pizza").topic_words, std::unordered_set<std::string>{"pizza"});  // "this" is a function word
  EXPECT_TRUE(score("\U0001F3FB").emoji.empty());
  EXPECT_EQ(score("\U0001F60D\U0001F60D").emoji, std::unordered_set<char32_t>{U'\U0001F60D'});
  EXPECT_EQ(score("\u2764\uFE0F \U0001FAFF \U0001F2FF").emoji, (std::unordered_set<char32_t>{U'\u2764', U'\U0001FAFF'}));
  EXPECT_EQ(score("  two\u00A0pieces\u3000and\tfour ").words, 4u);
  EXPECT_TRUE(score("that \U0001F602").play);
  EXPECT_TRUE(score("lol").play);
  EXPECT_FALSE(score("that \U0001F600").play);
  EXPECT_TRUE(score("ok").closing);
  EXPECT_FALSE(score("I said ok").closing);
  EXPECT_TRUE(score("good morning you").good_morning);
  EXPECT_TRUE(score("love youuu").love_you);
  EXPECT_FALSE(score("love").love_you);
}

TEST(LexiconTone, FamilyCountsAndEmotionWords) {
  // "damn" and "Damn" both count, because matching runs on lowercased tokens.
  // negative_and_swearing is rates[3] plus rates[11]: 2 + 2 = 4.
  const MessageScores s = score("I am so angry and sad, damn. Happiest! Damn");
  EXPECT_EQ(s.rates[0], 1u);   // i
  EXPECT_EQ(s.rates[3], 2u);   // negative_emotion: angry, sad
  EXPECT_EQ(s.rates[4], 1u);   // positive_emotion: happiest
  EXPECT_EQ(s.rates[5], 1u);   // anger
  EXPECT_EQ(s.rates[11], 2u);  // swearing
  EXPECT_EQ(s.negative_and_swearing, 4u);
  EXPECT_EQ(s.function_words[0], 1u);
  EXPECT_EQ(s.emotion_words, (std::vector<std::string>{"angry", "sad", "happiest"}));
  // Negated and other people's feelings are set aside.
  EXPECT_EQ(score("I am not happy").rates[4], 0u);
  EXPECT_TRUE(score("I am not happy").emotion_words.empty());
  EXPECT_EQ(score("she is angry").rates[3], 0u);
  EXPECT_EQ(score("hi there").politeness[2], 1u);
}

// The shared matcher gives what the scan of each measure on its own gives.
TEST(LexiconTone, MatcherAgreesWithTheMeasureByMeasureScan) {
  const CompiledLexicon& lexicon = small();
  // The pool mixes case variants, contractions, quotes, punctuation and a line break, so random
  // texts hit negation, scope marking and multiword patterns.
  const std::vector<std::string_view> words = {
      "i", "I", "me", "i'm", "we", "us", "you", "happy", "happiest", "happi", "joy", "joyful", "sad", "angry", "feel",
      "bad", "hurting", "furious", "hate", "good", "morning", "hi", "what's", "up", "love", "youuu", "lol", "haha",
      "hahaha", "ok", "okay", "damn", "it", "not", "no", "doubt", "she", "can't", "wait", "luck", "pizza", "eating",
      "\u201C", "\u201D", "\"", ",", ".", "?", "!", "\n", "> ", "x", "7"};
  const auto all = [&](const std::vector<CompiledMeasure>& family) {
    std::vector<const CompiledMeasure*> out;
    for (const CompiledMeasure& m : family) out.push_back(&m);
    return out;
  };
  std::vector<const CompiledMeasure*> rates = all(lexicon.rates);
  // The fixed seed makes the 3000 texts, each of up to 13 pool words, the same on every run.
  std::mt19937 random(5);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 14);
    for (int k = 0; k < length; ++k) (text += words[random() % words.size()]) += ' ';
    const MessageScores fast = lexicon_tone(lexicon, text, MessageKind::text);
    // The slow path is rebuilt here: tokenize, look up ids, mark scope, then count each measure on
    // its own against the same layout.
    const LexiconTokens tokens = tokenize_words(text);
    const auto ids = lexicon.vocabulary.ids_of(tokens.texts);
    const ScopeLayout layout = lexicon_scope_match(lexicon.scope, text, tokens.texts, ids);
    for (std::size_t i = 0; i < rates.size(); ++i)
      ASSERT_EQ(fast.rates[i], count_measure_matches(*rates[i], tokens.texts, ids, layout)) << i << ": " << text;
    for (std::size_t i = 0; i < lexicon.function_words.size(); ++i)
      ASSERT_EQ(fast.function_words[i], count_measure_matches(lexicon.function_words[i], tokens.texts, ids, layout));
    for (std::size_t i = 0; i < lexicon.politeness.size(); ++i)
      ASSERT_EQ(fast.politeness[i], count_measure_matches(lexicon.politeness[i], tokens.texts, ids, layout)) << text;
    // Index 0 of rituals, affection and threads holds the measures behind good_morning, love_you
    // and closing.
    ASSERT_EQ(fast.good_morning, count_measure_matches(lexicon.rituals[0], tokens.texts, ids, layout) > 0) << text;
    ASSERT_EQ(fast.love_you, count_measure_matches(lexicon.affection[0], tokens.texts, ids, layout) > 0) << text;
    ASSERT_EQ(fast.closing, count_measure_matches(lexicon.threads[0], tokens.texts, ids, layout) > 0) << text;
    std::vector<std::string> emotion;
    count_measure_matches(lexicon.emotion_words, tokens.texts, ids, layout, &emotion);
    ASSERT_EQ(fast.emotion_words, emotion) << text;
  }
}

}  // namespace
}  // namespace orvale::ingest
