/*
 * Tests thread splitting, topic continuity, single-thread summaries and per-period thread measures
 * on small conversations built with the fixture's Lines, whose scores are set by hand. The tests
 * chain the functions in the order the code uses them: split_threads yields the thread summaries
 * that measure_threads then aggregates per period and per participant. Most tests list cases in a
 * table and stream each case's name into its assertion. The expected numbers pin down boundaries
 * such as the 86,400 s and 900 s gaps, medians that take the lower middle, and whole-number rates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "timeline_fixture.hpp"
#include "orvale-ingest/timeline/threads.hpp"

namespace orvale::ingest {
namespace {

using test::Lines;
using test::text_scores;

// Collects each thread's start index. With real_times off, all messages form one thread however
// far apart they are.
std::vector<std::size_t> starts(const Lines& c, bool real_times = true) {
  std::vector<std::size_t> s;
  for (const ThreadSummary& t : split_threads(real_times, c.times, c.senders, c.scores)) s.push_back(t.start);
  return s;
}

// Scores for a text message carrying only the given topic words.
MessageScores topics(std::initializer_list<const char*> words) {
  return text_scores([&](MessageScores& s) { s.topic_words.insert(words.begin(), words.end()); });
}

// Scores with one flag set. The constants are shared by the split cases.
const MessageScores kQuestion = text_scores([](MessageScores& s) { s.question = true; });
const MessageScores kClosing = text_scores([](MessageScores& s) { s.closing = true; });
const MessageScores kOpening = text_scores([](MessageScores& s) { s.opening = true; });

TEST(SplitThreads, WithoutRealTimesOneThread) {
  Lines c;
  // Both gaps, 200,000 s and 700,000 s, are over a day, so with real times each message starts its
  // own thread.
  c.add(0, 0).add(200000, 1).add(900000, 0);
  EXPECT_EQ(starts(c, false), (std::vector<std::size_t>{0}));
  EXPECT_EQ(starts(c, true), (std::vector<std::size_t>{0, 1, 2}));
}

TEST(SplitThreads, GapBoundariesAndScores) {
  struct Case {
    std::string name;
    Lines lines;
    bool starts_thread;  // at the last message
  };
  // Gaps of 4,000 s, then a quick question: base 3,600, so 86,399 s scores 25 + 48 - 30 - 10 = 33.
  const auto slow_then_question = [] {
    Lines c;
    c.add(0, 0).add(4000, 1).add(8000, 0).add(12000, 1).add(12100, 0, kQuestion);
    return c;
  };
  // Gaps of 60 s from one sender: base 300.
  const auto quick = [](MessageScores last) {
    Lines c;
    // Six messages 60 s apart, from 0 to 300 s. The next line adds a seventh at 360 s that carries
    // the scores under test.
    c.add(0, 0).every(60, 5, 0);
    c.add(c.last() + 60, 0, std::move(last));
    return c;
  };
  std::vector<Case> cases;
  // The 86,400 s gap is a hard boundary: one second below it the scoring decides and does not
  // start a thread, while at exactly a day a thread always starts.
  cases.push_back({"86,399 s is scored", slow_then_question().add(12100 + 86399, 1), false});
  cases.push_back({"86,400 s always starts", slow_then_question().add(12100 + 86400, 1), true});
  {
    // 900 s and 899 s bracket the point where scoring begins. Below 900 s no thread starts,
    // whatever the closing and opening flags say.
    Lines c = quick(kClosing);
    c.add(c.last() + 900, 1, kOpening);  // 12 + 25 + 20 = 57
    cases.push_back({"900 s is scored", c, true});
    Lines d = quick(kClosing);
    d.add(d.last() + 899, 1, kOpening);
    cases.push_back({"899 s never starts", d, false});
  }
  {
    Lines c;  // base 600, 1,200 exceeds 900: nothing but the topic's 10
    c.add(0, 0, topics({"football"})).add(900, 1, topics({"weather"}));
    cases.push_back({"second message 900 s later", c, false});
  }
  {
    Lines c;  // 25 + 60 + 25 + 20
    // Stamps read 23:00 on day 0 and 08:00 on day 1, a 32,400 s gap.
    c.add(23 * 3600, 0, kClosing).add(32 * 3600, 1, kOpening);
    cases.push_back({"closing at 23:00, opening at 08:00", c, true});
  }
  {
    Lines c = quick(kQuestion);
    c.add(c.last() + 7200, 1, topics({"weather"}));  // 6 + 48 - 30, at most +10
    cases.push_back({"7,200 s after a question", c, false});
    Lines d = quick(topics({"football"}));
    d.add(d.last() + 7200, 1, topics({"weather"}));  // 6 + 48 + 10
    cases.push_back({"7,200 s and a new topic", d, true});
    Lines e = quick(topics({"football"}));
    e.add(e.last() + 7200, 1, topics({"football"}));  // 6 + 48 - 10
    cases.push_back({"7,200 s on the same topic", e, false});
  }
  {
    Lines c = quick(text_scores());  // base 300; 6 + 48 = 54
    c.add(c.last() + 7200, 1);
    cases.push_back({"7,200 s alone", c, true});
    Lines d = quick(text_scores());
    d.add(d.last() + 7200, 1, text_scores([](MessageScores& s) { s.question = true; }));  // 54 + 10
    cases.push_back({"a question after 1,800 s", d, true});
  }
  {
    // The last message before the gap was a quick answer of another sender: -10.
    Lines c;  // gaps 60, 60, 60, 60, 200, then 5,000: base 300, 6 + 48 - 10 = 44
    c.add(0, 0).add(60, 0).add(120, 0).add(180, 0).add(240, 0).add(440, 1).add(5440, 0);
    cases.push_back({"after a quick answer", c, false});
  }
  for (const Case& c : cases) {
    const std::vector<std::size_t> s = starts(c.lines);
    // A case starts a thread exactly when the last message's index is the last start found.
    EXPECT_EQ(!s.empty() && s.back() == c.lines.times.size() - 1, c.starts_thread) << c.name;
  }
}

// Indexing into the scores, expected is -1, 0 or 1. Only the three messages before i are compared,
// so the "a" four messages back counts as new. i at 0 or past the end gives 0.
TEST(TopicContinuity, BeforeAndAfterSets) {
  struct Case {
    std::string name;
    std::vector<MessageScores> scores;
    std::size_t i;
    std::int64_t expected;
  };
  const MessageScores none = text_scores();
  const std::vector<Case> cases = {
      {"taken up in the next message", {topics({"a"}), none, topics({"b"}), topics({"a"})}, 2, -1},
      {"new words", {topics({"a"}), topics({"b"})}, 1, 1},
      {"only three back count", {topics({"a"}), topics({"b"}), none, none, topics({"a"})}, 4, 1},
      {"nothing before", {none, topics({"a"})}, 1, 0},
      {"nothing after", {topics({"a"}), none, none}, 1, 0},
      {"past the end", {topics({"a"})}, 1, 0},
      {"at the start", {topics({"a"})}, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(topic_continuity(c.i, c.scores), c.expected) << c.name;
}

TEST(SummarizeThread, ToneTrendConflictAffectionPlay) {
  const auto tone = [](std::int64_t t) { return text_scores([&](MessageScores& s) { s.tone_x100 = t; }); };
  const auto angry = [](std::uint64_t n) {
    return text_scores([&](MessageScores& s) { s.negative_and_swearing = n; });
  };
  // Takes a pointer to a bool member, so one helper can set any flag.
  const auto flag = [](bool MessageScores::*f) { return text_scores([&](MessageScores& s) { s.*f = true; }); };
  struct Case {
    std::string name;
    std::vector<std::size_t> senders;
    std::vector<MessageScores> scores;
    // The whole summary is compared, so every field the case leaves out must keep its default.
    ThreadSummary expected;  // start 0, end = size
  };
  // A tone of 500 on a non-text message, which the expected zero trend shows is ignored.
  MessageScores picture = tone(500);
  picture.text_message = false;
  // In "at most three on each side", the first three tones average -3 and the last three average
  // 0, so the trend is warmer (1). The -500 in the middle is never read.
  const std::vector<Case> cases = {
      {"tones 100, -50, -200 cool", {0, 1, 0}, {tone(100), tone(-50), tone(-200)},
       {.answered = true, .first_reply = 1, .end = 3, .tone_trend = -1}},
      {"at most three on each side", {0, 0, 0, 0, 0, 0, 0},
       {tone(-9), tone(0), tone(0), tone(-500), tone(0), tone(0), tone(0)}, {.end = 7, .tone_trend = 1}},
      {"pictures carry no tone", {0, 0}, {tone(1), picture}, {.end = 2}},
      {"one angry sender is no conflict", {0, 1, 0}, {angry(3), text_scores(), angry(2)},
       {.answered = true, .first_reply = 1, .end = 3}},
      {"two negative senders, 2 swear words", {0, 1}, {angry(2), tone(-1)},
       {.answered = true, .first_reply = 1, .end = 2, .tone_trend = -1}},
      {"conflict", {0, 1}, {angry(2), angry(1)}, {.answered = true, .first_reply = 1, .end = 2, .conflict = true}},
      {"a third affectionate", {0, 1, 0}, {flag(&MessageScores::pet_names), text_scores(), text_scores()},
       {.answered = true, .first_reply = 1, .end = 3, .affection = true}},
      {"a quarter playful is not enough", {0, 0, 0, 0}, {flag(&MessageScores::play), text_scores(), text_scores(), text_scores()},
       {.end = 4}},
      {"good morning first, good night last", {0, 1}, {flag(&MessageScores::good_morning), flag(&MessageScores::good_night)},
       {.answered = true, .first_reply = 1, .end = 2, .good_morning = true, .good_night = true}},
      {"good morning later does not count", {0, 1}, {text_scores(), flag(&MessageScores::good_morning)},
       {.answered = true, .first_reply = 1, .end = 2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(summarize_thread(0, c.senders.size(), c.senders, c.scores), c.expected) << c.name;
  }
}

TEST(SummarizeThread, NewTopicOnlyAfterTheFirstMessage) {
  const std::vector<std::size_t> senders = {0, 1};
  const std::vector<MessageScores> scores = {topics({"a"}), topics({"b"})};
  // The thread starting at message 1 brings "b" after "a" and is new. A thread at message 0 has
  // nothing before it, so it is never new.
  EXPECT_TRUE(summarize_thread(1, 2, senders, scores).topic_new);
  EXPECT_FALSE(summarize_thread(0, 1, senders, scores).topic_new);
}

// Defaults: two participants, one period of 7 days, reply times counted.
ThreadMeasures measure(const Lines& c, std::size_t participants = 2, std::vector<std::int64_t> days = {7},
                       bool replies = true) {
  const auto threads = split_threads(true, c.times, c.senders, c.scores);
  return measure_threads(threads, c.times, c.senders, c.stamps, c.scores, participants, days, replies);
}

// A participant with no entry for the period reads as all-zero stats.
ParticipantThreadStats block(const ThreadMeasures& m, std::size_t participant, std::uint64_t period = 0) {
  const ParticipantThreadStats* found = m.participants.find(participant, period);
  return found ? *found : ParticipantThreadStats{};
}

TEST(MeasureThreads, SingleMessageThread) {
  Lines c;
  // Sent at 07:00, which lands in the second part-of-day slot. One thread in 7 days gives 100 per
  // week ×100.
  c.add(7 * 3600, 0, kQuestion);
  const ThreadMeasures m = measure(c);
  const ThreadStats& t = m.periods[0];
  EXPECT_EQ(t.count, 1);
  EXPECT_EQ(t.median_messages, 1);
  EXPECT_EQ(t.median_duration_seconds, 0);
  EXPECT_EQ(t.starts_by_part_of_day, (std::array<std::int64_t, 4>{0, 1, 0, 0}));
  EXPECT_EQ(t.per_week_x100, 100);
  EXPECT_EQ(block(m, 0), (ParticipantThreadStats{.bids_unanswered = 1, .closed = 1, .opened = 1, .questions_unanswered = 1}));
  EXPECT_EQ(block(m, 1), ParticipantThreadStats{});  // never opened: no bid or open-gap median
}

TEST(MeasureThreads, OpenersRepliesAndQuestionsAtTheEnd) {
  Lines c;
  c.add(0, 0).add(100, 1).add(400, 1, kQuestion).add(500, 0).add(600, 0, kQuestion).add(700, 0, kQuestion);
  // 90,000 s after the first thread, more than a day, so this message starts its own thread.
  c.add(700 + 90000, 1);  // a thread of its own, a day later
  const ThreadMeasures m = measure(c);
  EXPECT_EQ(m.periods[0].count, 2);
  EXPECT_EQ(m.periods[0].median_messages, 1);  // 6 and 1: the lower middle
  // Durations are 700 s and 0 s. The lower middle of the sorted pair is 0.
  EXPECT_EQ(m.periods[0].median_duration_seconds, 0);
  const ParticipantThreadStats me = block(m, 0);
  EXPECT_EQ(me.opened, 1);
  EXPECT_EQ(me.closed, 1);
  // Participant 0 opened at 0 s and the reply came at 100 s.
  EXPECT_EQ(me.bid_reply_median_seconds, 100);
  EXPECT_FALSE(me.open_gap_median_seconds);  // the very first message has no silence before it
  EXPECT_EQ(me.in_thread_reply_median_seconds, 100);  // the answer at 500 to the question at 400
  EXPECT_EQ(me.questions_unanswered, 2);              // the last two; the walk stops at the other sender
  const ParticipantThreadStats you = block(m, 1);
  EXPECT_EQ(you.opened, 1);
  EXPECT_EQ(you.bids_unanswered, 1);
  // Participant 1 opened at 90,700 s after 90,000 s of silence since 700 s.
  EXPECT_EQ(you.open_gap_median_seconds, 90000);
  EXPECT_EQ(you.in_thread_reply_median_seconds, 100);
  EXPECT_EQ(you.questions_unanswered, 0);
}

TEST(MeasureThreads, WithoutReplyTimesNoGapsAndNoPursuits) {
  Lines c;
  c.add(0, 0).add(100, 1).add(200, 0).add(800, 0).add(1500, 0);
  // With reply times off, no reply medians or pursuit runs are computed, but opening is still
  // counted.
  const ThreadMeasures m = measure(c, 2, {7}, false);
  const ParticipantThreadStats me = block(m, 0);
  EXPECT_FALSE(me.bid_reply_median_seconds);
  EXPECT_FALSE(me.in_thread_reply_median_seconds);
  EXPECT_EQ(me.pursuit_runs, 0);
  EXPECT_EQ(me.opened, 1);
}

TEST(MeasureThreads, LongMessagesAndShortAnswers) {
  Lines c;
  // Word counts are 20, 3, 19, 1, 25, 4. The expectations show that only 20 and 25 count as long
  // here. A 3-word answer counts as short, while the 4-word one does not.
  c.add(0, 0, text_scores(20)).add(10, 1, text_scores(3)).add(20, 0, text_scores(19)).add(30, 1, text_scores(1));
  c.add(40, 1, text_scores(25)).add(50, 0, text_scores(4));
  const ThreadMeasures m = measure(c);
  EXPECT_EQ(block(m, 0).long_messages_replied, 1);
  EXPECT_EQ(block(m, 0).short_reply_to_long_permille, 1000);
  EXPECT_EQ(block(m, 1).long_messages_replied, 1);
  EXPECT_EQ(block(m, 1).short_reply_to_long_permille, 0);
}

TEST(MeasureThreads, PursuitRuns) {
  struct Case {
    std::string name;
    Lines lines;
    std::int64_t pursuits, withdrawals;
  };
  std::vector<Case> cases;
  {
    Lines c;
    // Three unanswered messages spanning 1,199 s are no run. At 1,200 s (next case) they form one.
    c.add(0, 0).add(600, 0).add(1199, 0);
    cases.push_back({"three within 1,199 s", c, 0, 0});
  }
  {
    Lines c;
    c.add(0, 0).add(600, 0).add(1200, 0);
    cases.push_back({"three over 1,200 s unanswered", c, 1, 0});
  }
  {
    Lines c;
    c.add(0, 0).add(1200, 0);
    cases.push_back({"two messages are no run", c, 0, 0});
  }
  {
    // The other's usual answer takes 10 s; 30 s after the run is late.
    Lines c;
    // The other sender's usual answer takes 10 s. The run ends at 1,230 s and the answer comes 30
    // s later, so it counts as a withdrawal. In the next case the answer comes 20 s later, twice
    // the usual gap, and neither a pursuit nor a withdrawal is counted.
    c.add(0, 1).add(10, 0).add(20, 1).add(30, 0).add(630, 0).add(1230, 0).add(1260, 1);
    cases.push_back({"answered late", c, 1, 1});
  }
  {
    Lines c;
    c.add(0, 1).add(10, 0).add(20, 1).add(30, 0).add(630, 0).add(1230, 0).add(1250, 1);
    cases.push_back({"answered at twice the usual gap", c, 0, 0});
  }
  for (const Case& c : cases) {
    const ThreadMeasures m = measure(c.lines);
    EXPECT_EQ(block(m, 0).pursuit_runs, c.pursuits) << c.name;
    EXPECT_EQ(block(m, 1).withdrawals, c.withdrawals) << c.name;
  }
}

TEST(MeasureThreads, ConflictsRepairsAndCoolOffs) {
  const MessageScores angry = text_scores([](MessageScores& s) {
    s.negative_and_swearing = 2;
    s.tone_x100 = -100;
  });
  const MessageScores warm = text_scores([](MessageScores& s) { s.tone_x100 = 100; });
  Lines c;
  // Thread 0: a conflict that ends warmer; usual in-thread gap 10 s.
  c.add(0, 0, angry).add(10, 1, angry).add(20, 0, warm).add(30, 1, warm);
  // Thread 1, a day later: answers slower than usual (median 100 s).
  c.add(86430, 1).add(86530, 0).add(86630, 1);
  // Thread 2: usual pace again: the cool-off ends here.
  c.add(2 * 86400 + 630, 0).add(2 * 86400 + 640, 1);
  // Thread 3: the last one, a conflict without repair.
  c.add(3 * 86400, 0, angry).add(3 * 86400 + 10, 1, angry);
  // One period of 28 days, so four threads give 4 × 700 / 28 = 100 per week ×100.
  const ThreadMeasures m = measure(c, 2, {28});
  const ThreadStats& t = m.periods[0];
  EXPECT_EQ(t.count, 4);
  EXPECT_EQ(t.conflict, 2);
  EXPECT_EQ(t.conflict_ended_warmer, 1);
  EXPECT_EQ(t.conflict_ended_colder, 0);
  // From the end of the first conflict at 30 s to participant 1's next thread at 86,430 s is
  // 86,400 s. That next thread counts as participant 1's reach-out.
  EXPECT_EQ(t.repair_median_seconds, 86430 - 30);
  // The cool-off runs from the conflict's end at 30 s to the first thread back at the usual pace,
  // at 2 × 86,400 + 630 s.
  EXPECT_EQ(t.cool_off_median_seconds, 2 * 86400 + 630 - 30);
  // The gaps 10, 10, 10, 100, 100, 10, 10: median 10; the walk collects 100 and 100.
  EXPECT_EQ(t.cool_off_stretch_permille, 100 * 1000 / 10);
  EXPECT_EQ(t.per_week_x100, 4 * 700 / 28);
  EXPECT_EQ(block(m, 1).repair_reach_outs, 1);
  EXPECT_EQ(block(m, 0).repair_reach_outs, 0);
}

TEST(MeasureThreads, TopicFollowersOncePerThread) {
  Lines c;
  // Participant 1 opens a thread on a new topic. Participant 0 answers twice and participant 2
  // once, and each follower counts once per thread.
  c.add(0, 0, topics({"old"})).add(100000, 1, topics({"new"})).add(100010, 0).add(100020, 2).add(100030, 0);
  const ThreadMeasures m = measure(c, 3);
  EXPECT_EQ(block(m, 1).topic_leads, 1);
  EXPECT_EQ(block(m, 0).topic_follows, 1);
  EXPECT_EQ(block(m, 2).topic_follows, 1);
  EXPECT_EQ(block(m, 1).topic_follows, 0);
}

TEST(MeasureThreads, PerWeekOfAMonth) {
  Lines c;
  // Ten messages a day apart, each over the 86,400 s limit, make ten threads. Then 10 × 700 / 31 =
  // 225.8, truncated to 225.
  for (int k = 0; k < 10; ++k) c.add(k * 86400, 0);
  const ThreadMeasures m = measure(c, 1, {31});
  EXPECT_EQ(m.periods[0].count, 10);
  EXPECT_EQ(m.periods[0].per_week_x100, 225);
}

}  // namespace
}  // namespace orvale::ingest
