/*
 * Builds the whole contract in one function as an ordered JSON value, so a dump follows insertion
 * order. Each call returns a new object, and a test may edit it without affecting any other test.
 * Measures, tone and scope refer to lists by their keys, so every name used in a measure must be a
 * key of lists.
 */
#pragma once
// A small lexicons contract for tests: a few lists with plain, pair, prefix and "^" entries, a
// scoped and an unscoped list holding the same word, every measure of the fixed orders, small
// tone tables and the scope settings of the built-in contract. Tests change it and dump it.
#include <string>

#include <nlohmann/json.hpp>

namespace orvale::ingest::test {

inline nlohmann::ordered_json small_lexicons() {
  using J = nlohmann::ordered_json;
  // Some words sit in more than one list. For example, 'happy' is in posemo next to 'happi*',
  // 'good morning' appears both with and without '^', and 'hahaha' sits beside 'haha*' in
  // laughter.
  J lists = {
      {"i", {{"entries", {"i", "me", "i'm", "i'd've"}}}},
      {"we", {{"entries", {"we", "us"}}}},
      {"you", {{"entries", J::array({"you"})}}},
      {"posemo", {{"entries", {"happi*", "happy", "joy*", "adore*", "good"}}}},
      {"negemo", {{"entries", {"sad", "angry", "feel bad", "bad", "hurt*"}}}},
      {"anger", {{"entries", {"angry", "furious", "hate"}}}},
      {"adjectives", {{"entries", {"happy", "sad", "good", "bad"}}}},
      {"greeting", {{"entries", {"^hi", "^good morning", "^what's up"}}}},
      {"love_you", {{"entries", {"love you", "i love you", "love youu*"}}}},
      {"good_morning", {{"entries", {"^good morning", "good morning"}}}},
      {"play", {{"entries", {"lol", "haha*"}}}},
      {"laughter", {{"entries", {"haha*", "hahaha", "lol"}}}},
      {"thread_closing", {{"entries", J::array({"^ok"})}}},
      {"assent", {{"entries", {"ok", "okay"}}}},
      {"swear", {{"entries", J::array({"damn"})}}},
      {"pronouns", {{"entries", {"i", "you", "we", "it", "this", "^", "it is"}}}},
      {"ingestion", {{"entries", {"pizza", "eat*"}}}},
  };
  // Maps each given name to an empty array, so every measure of a fixed order is present even when
  // the test gives it no list.
  const auto empty_family = [](std::initializer_list<const char*> names) {
    J family = J::object();
    for (const char* name : names) family[name] = J::array();
    return family;
  };
  J rates = empty_family({"i", "we", "you", "negative_emotion", "positive_emotion", "anger", "anxiety", "sadness",
                          "certainty", "tentative", "absolutist", "swearing", "apology_repair", "shehe", "they",
                          "insight", "causation", "discrepancy", "differentiation", "motion", "focus_past",
                          "focus_present", "focus_future", "netspeak"});
  // Only the rates set below get lists; every other rate stays an empty array.
  rates["i"] = J::array({"i"});
  rates["we"] = J::array({"we"});
  rates["you"] = J::array({"you"});
  // negative_emotion is the only rate built from two lists, and 'angry' is in both negemo and
  // anger.
  rates["negative_emotion"] = {"negemo", "anger"};
  rates["positive_emotion"] = J::array({"posemo"});
  rates["anger"] = J::array({"anger"});
  rates["swearing"] = J::array({"swear"});
  J function_words = empty_family({"personal_pronouns", "impersonal_pronouns", "articles", "prepositions",
                                   "auxiliary_verbs", "adverbs", "conjunctions", "negations", "quantifiers"});
  function_words["personal_pronouns"] = J::array({"pronouns"});
  J politeness = empty_family({"gratitude", "deference", "greeting", "please", "indirect", "counterfactual_modal",
                               "indicative_modal"});
  politeness["greeting"] = J::array({"greeting"});
  // emotion_words, affection, rituals and threads are written out directly, and their empty
  // members are spelled as explicit empty arrays.
  J measures = {
      {"rates", rates},
      {"function_words", function_words},
      {"politeness", politeness},
      {"emotion_words", {"posemo", "negemo", "anger"}},
      {"affection", {{"love_you", J::array({"love_you"})}, {"pet_names", J::array()}, {"compliments", J::array()}}},
      {"rituals", {{"good_morning", J::array({"good_morning"})}, {"good_night", J::array()}}},
      {"threads", {{"closing", J::array({"thread_closing"})}, {"opening", J::array()}, {"play", J::array({"play"})}}},
  };
  // Scores are signed integers, negative for negative words. These negators form a separate set
  // from scope.negation.negators. They share 'not', 'no', 'never' and 'dont', while 'nope' appears
  // only here.
  J tone = {
      {"words", {{"good", 2}, {"bad", -2}, {"love", 3}, {"great", 3}, {"hate", -3}, {"sorry", -1}}},
      {"emoticons", {{":)", 2}, {":(", -2}}},
      {"emoji", {{"\U0001F60D", 3}, {"\u2764", 3}, {"\U0001F622", -2}}},
      {"boosters", {"very", "really", "so"}},
      {"dampeners", {"kinda", "sorta"}},
      {"negators", {"not", "no", "never", "dont", "nope"}},
      {"references", J::array()},
  };
  // Only posemo, negemo and anger are named as scoped lists, so 'happy', 'sad', 'good' and 'bad'
  // are also found in the unscoped adjectives list. The idioms 'good morning' and 'sounds good'
  // contain the posemo word 'good'.
  J scope = {
      {"about", "test"},
      {"lists", {"posemo", "negemo", "anger"}},
      {"scope_breaks", "\n.,;:!?\u2026()\u2014\u2013\uFF1F"},
      {"negation",
       {{"window", 3},
        {"negators", {"aint", "cant", "dont", "never", "no", "not", "nothing", "without", "wont"}},
        {"negator_suffixes", J::array({"n't"})},
        {"pseudo_negations", {"not only", "no doubt", "can't wait", "cant wait", "never been happier"}},
        {"question_marks", "?\uFF1F"}}},
      {"person",
       {{"window", 6},
        {"after_window", 3},
        {"first_person", {"i", "i'm", "im", "me", "my", "we", "us", "our"}},
        {"second_person", {"you", "you're", "u", "ur", "your"}},
        {"third_person", {"he", "she", "they", "him", "her", "them", "his"}}}},
      {"quotes", {{"open", "\u201C\""}, {"close", "\u201D\""}, {"line_prefix", ">"}}},
      {"idioms", {"good luck", "good morning", "heart attack", "sounds good"}},
  };
  // Top-level keys keep this order, so a dump always starts with version and ends with scope.
  return J{{"version", "test"},  {"about", "small"},  {"lists", lists}, {"measures", measures},
           {"threads", {{"play_emoji", J::array({"\U0001F602"})}, {"references", J::array()}}},
           {"tone", tone},         {"scope", scope}};
}

}  // namespace orvale::ingest::test
