/*
 * Tests the pair statistics between the user, participant 0, and one other participant. The pieces
 * are language_style_matching on two tallies, pair_message_indices, and compute_pair_stats. Lines
 * from timeline_fixture supply times, senders, local stamps and per-message scores. pair_of splits
 * them into threads with split_threads, builds tallies here with tallies_of, and runs
 * compute_pair_stats against kPeople, with the other defaulting to index 1. That leaves
 * participant 2 as a third party whose messages the pair should ignore.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "timeline_fixture.hpp"
#include "orvale-ingest/timeline/pairs.hpp"

namespace orvale::ingest {
namespace {

using test::Lines;
using test::text_scores;

// Index 0 is the user in every test below; index 2 is never the pair's other unless chosen
// explicitly.
const std::vector<RequestParticipant> kPeople = {{"me"}, {"you"}, {"them"}};

// The tallies the pair reads, from the lines: messages, words, active hours and function words.
PeriodTable<ParticipantTally> tallies_of(const Lines& c, std::size_t participants = 3) {
  // Only the tally fields the pair reads are filled; every other field stays at its default.
  PeriodTable<ParticipantTally> tallies(participants);
  for (std::size_t i = 0; i < c.times.size(); ++i) {
    // Each message is tallied under its sender and the period carried by its local stamp.
    ParticipantTally& t = tallies.at(c.senders[i], static_cast<std::uint64_t>(c.stamps[i].period));
    ++t.messages;
    t.words += c.scores[i].words;
    t.active_hours[static_cast<std::size_t>(c.stamps[i].hour)] = true;
    // Nine function-word families, indexed as in MessageScores::function_words.
    for (std::size_t f = 0; f < 9; ++f) t.function_words[f] += c.scores[i].function_words[f];
  }
  return tallies;
}

// periods is how many periods the result holds. With replies false, no reply figures are measured,
// as LeftOnReadBeforeTheReplyLimit shows.
PairResult pair_of(const Lines& c, std::size_t periods = 1, bool replies = true, std::size_t other = 1) {
  const auto threads = split_threads(true, c.times, c.senders, c.scores);
  return compute_pair_stats(kPeople, other, threads, c.times, c.senders, c.stamps, c.scores, tallies_of(c), periods,
                            replies);
}

// Each listed family counts as used once in the message.
MessageScores families(std::initializer_list<std::size_t> used) {
  return text_scores([&](MessageScores& s) {
    for (const std::size_t f : used) s.function_words[f] = 1;
  });
}

ParticipantTally words_and_pronouns(std::uint64_t words, std::uint64_t pronouns) {
  ParticipantTally t;
  t.words = words;
  // Family 0 is the personal-pronoun family, the only one this helper sets.
  t.function_words[0] = pronouns;
  return t;
}

TEST(LanguageStyleMatching, WorkedExampleAndThreshold) {
  // 5,000 against 10,000 per 100,000 words: 1000 - 5,000,000 / 15,000 = 667; the eight unused
  // families match fully.
  EXPECT_EQ(language_style_matching(words_and_pronouns(1000, 50), words_and_pronouns(500, 50)), (667 + 8 * 1000) / 9);
  // A side with fewer than 500 words gives no score; 500 on both sides is enough.
  EXPECT_EQ(language_style_matching(words_and_pronouns(499, 50), words_and_pronouns(499, 50)), std::nullopt);
  EXPECT_EQ(language_style_matching(words_and_pronouns(500, 50), words_and_pronouns(499, 50)), std::nullopt);
  EXPECT_EQ(language_style_matching(words_and_pronouns(500, 50), words_and_pronouns(500, 50)), 1000);
  // A family used by only one side scores 0, so one such family and eight unused ones give 8000 /
  // 9 = 888.
  EXPECT_EQ(language_style_matching(words_and_pronouns(500, 0), words_and_pronouns(500, 50)), 8000 / 9);
}

TEST(PairMessageIndices, TheUserAndTheOtherOnly) {
  const std::vector<std::size_t> senders = {0, 2, 1, 1, 2, 0};
  // Keeps the messages sent by the user or the given other, examining only the first n indices.
  EXPECT_EQ(pair_message_indices(senders, 1, senders.size()), (std::vector<std::size_t>{0, 2, 3, 5}));
  // With n = 3 only indices 0 to 2 are examined, and index 2 is sender 1, not 2.
  EXPECT_EQ(pair_message_indices(senders, 2, 3), (std::vector<std::size_t>{0, 1}));
}

TEST(PairStats, ThirdParticipantIsInvisible) {
  Lines c;
  // Without the third party's message at 50, the pair runs user at 0, other at 100, user at 160.
  // Volume difference is the user's 2 messages minus the other's 1.
  c.add(0, 0).add(50, 2).add(100, 1).add(160, 0);
  const PairResult r = pair_of(c);
  ASSERT_TRUE(r.periods[0]);
  const PairStats& s = *r.periods[0];
  EXPECT_EQ(s.participant_id, "you");
  EXPECT_EQ(r.conversation.participant_id, "you");
  EXPECT_EQ(r.conversation.reply_p90_seconds, 100);  // gaps 100 and 60
  EXPECT_EQ(s.reply_asymmetry_seconds, 60 - 100);
  EXPECT_EQ(s.longest_silence_seconds, 100);
  EXPECT_EQ(s.volume_difference, 1);
  EXPECT_EQ(s.initiation_self_permille, 1000);
}

TEST(PairStats, PeriodsWhereOnlyOneOrNeitherWrote) {
  Lines c;
  // The fourth argument is the period. Period 0 has two user messages and one from the third
  // party, period 1 only the third party's, and period 2 the other's late message.
  c.add(0, 0, text_scores(), 0).add(10, 0, text_scores(), 0).add(20, 2, text_scores(), 1).add(90000, 1, text_scores(), 2);
  const PairResult r = pair_of(c, 3);
  ASSERT_TRUE(r.periods[0]);
  EXPECT_EQ(r.periods[0]->volume_difference, 2);
  // No language style score, since neither side reaches 500 words.
  EXPECT_FALSE(r.periods[0]->lsm_permille);
  EXPECT_FALSE(r.periods[1]);  // only the third participant wrote
  ASSERT_TRUE(r.periods[2]);
  EXPECT_EQ(r.periods[2]->volume_difference, -1);
  EXPECT_EQ(r.periods[2]->longest_silence_seconds, 90000 - 10);  // ends in this period
  EXPECT_EQ(r.periods[0]->longest_silence_seconds, 10);          // two in a row from one side
  EXPECT_FALSE(r.conversation.reply_p90_seconds);                // no reply at all
  EXPECT_FALSE(r.periods[2]->other.left_on_read);
}

TEST(PairStats, LeftOnReadBeforeTheReplyLimit) {
  Lines c;
  // The other answers after 21,600 s, which is too late to count as a reply, and the user then
  // answers after 21,599 s.
  c.add(0, 0).add(10, 1).add(30, 0).add(60, 1).add(100, 0).add(100 + 21600, 1).add(100 + 21600 + 21599, 0);
  const PairResult r = pair_of(c);
  // Replies 10, 20, 30, 40 and 21,599: p90 = the 5th of 5.
  EXPECT_EQ(r.conversation.reply_p90_seconds, 21599);
  const PairStats& s = *r.periods[0];
  EXPECT_EQ(s.other.left_on_read, 1);  // 21,600 is no reply, yet it left the user on read
  EXPECT_EQ(s.self.left_on_read, 0);   // 21,599 is not above p90
  EXPECT_EQ(s.longest_silence_seconds, 21600);
  EXPECT_EQ(s.reply_asymmetry_seconds, 40 - 10);  // self: 20, 40, 21,599; other: 10, 30

  const PairResult unmeasured = pair_of(c, 1, false);
  EXPECT_FALSE(unmeasured.conversation.reply_p90_seconds);
  EXPECT_FALSE(unmeasured.periods[0]->reply_asymmetry_seconds);
  EXPECT_FALSE(unmeasured.periods[0]->self.left_on_read);
  EXPECT_FALSE(unmeasured.periods[0]->other.left_on_read);
  // 666 is 1000 × 2 / 3 truncated: two of three threads were opened by the user.
  EXPECT_EQ(unmeasured.periods[0]->initiation_self_permille, 666);  // the late answer opened a thread
}

TEST(PairStats, AccommodationPerFamily) {
  Lines c;
  // The other's replies: prompts use family 0, 0, 1; only the first answer uses one (0).
  c.add(0, 0, families({0})).add(10, 1, families({0}));
  c.add(20, 0, families({0})).add(30, 1, families({}));
  c.add(40, 0, families({1})).add(50, 1, families({}));
  const PairResult r = pair_of(c);
  // Family 0: 1 * 1000 / 2 - 1 * 1000 / 3 = 500 - 333; family 1: 0 - 0; their mean.
  EXPECT_EQ(r.conversation.other_accommodation_permille, (167 + 0) / 2);
  // The user's replies (to messages 1 and 3): prompts 0 and none, answers 0 and 1.
  EXPECT_EQ(r.conversation.self_accommodation_permille, 1000 - 500);

  Lines bare;
  bare.add(0, 0).add(10, 1).add(20, 0);
  const PairResult none = pair_of(bare);
  EXPECT_FALSE(none.conversation.other_accommodation_permille);  // no prompt used a family: absent, not 0
  EXPECT_FALSE(none.conversation.self_accommodation_permille);
  // A single message has no reply, so nothing can be measured.
  EXPECT_FALSE(pair_of(Lines().add(0, 0)).conversation.other_accommodation_permille);
}

TEST(PairStats, FirstAffectionOfTheDay) {
  // flag builds scores with one boolean member, chosen by pointer to member, set to true.
  const auto flag = [](bool MessageScores::*f) { return text_scores([&](MessageScores& s) { s.*f = true; }); };
  const std::int64_t day = 86400;
  Lines c;
  c.add(8 * 3600, 1, flag(&MessageScores::love_you)).add(9 * 3600, 0, flag(&MessageScores::love_you));
  c.add(day + 7 * 3600, 0, flag(&MessageScores::good_morning)).add(day + 8 * 3600, 1, flag(&MessageScores::compliments));
  c.add(day + 9 * 3600, 0, flag(&MessageScores::pet_names)).add(2 * day + 1, 0, flag(&MessageScores::good_night));
  // All six messages fall in the one period; each kind is counted for its sender.
  const PairStats s = *pair_of(c).periods[0];
  EXPECT_EQ(s.other.first_affection_days, 2);
  EXPECT_EQ(s.self.first_affection_days, 0);
  EXPECT_EQ(s.self.love_you, 1);
  EXPECT_EQ(s.self.pet_names, 1);
  EXPECT_EQ(s.self.good_morning, 1);
  EXPECT_EQ(s.self.good_night, 1);
  EXPECT_EQ(s.other.compliments, 1);
}

TEST(PairStats, EmojiMirrorAndActiveHours) {
  // Builds scores whose emoji set holds the given code points.
  const auto emoji = [](std::initializer_list<char32_t> e) {
    return text_scores([&](MessageScores& s) { s.emoji.insert(e.begin(), e.end()); });
  };
  Lines c;
  c.add(10 * 3600, 0, emoji({U'\U0001F600'})).add(10 * 3600 + 10, 1, emoji({U'\U0001F600', U'\u2764'}));
  c.add(10 * 3600 + 20, 0, emoji({U'\U0001F622'}));  // mirrors none of the other's
  c.add(10 * 3600 + 30, 0);
  c.add(12 * 3600, 1).add(13 * 3600, 0);
  const PairStats s = *pair_of(c).periods[0];
  // The other's message reuses the user's earlier emoji, so its only chance to mirror succeeds.
  EXPECT_EQ(s.other.emoji_mirror_permille, 1000);
  EXPECT_EQ(s.self.emoji_mirror_permille, 0);  // one prior emoji, no mirror
  // Hours 10 and 13 against 10 and 12: one shared of three.
  EXPECT_EQ(s.active_hours_overlap_permille, 333);
}

}  // namespace
}  // namespace orvale::ingest
