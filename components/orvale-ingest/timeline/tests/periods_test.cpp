/*
 * Tests compute_periods, which turns participants, messages and optional per-message scores into
 * ConversationStats in a given time zone. The result holds the period unit, per-period participant
 * and pair records, thread figures, conversation-wide pairs, and a heat map indexed by local
 * weekday (0 is Monday) then hour. It also tests the helpers local_stamp, day_label, period_days,
 * participant_period and period_participants directly. Chat builds messages with text "x" and UTC
 * times formatted by format_utc_seconds, pairing each with its MessageScores so run can pass
 * precomputed scores. ScoresTheMessagesThemselves calls the overload without scores, which scores
 * the texts itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "timeline_fixture.hpp"
#include "orvale-ingest/time/export_time.hpp"
#include "orvale-ingest/timeline/periods.hpp"

namespace orvale::ingest {
namespace {

using test::text_scores;

// 2024-03-04 is a Monday.
constexpr UtcSecond kMonday = 1709510400;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;

// participants[0], "me", is the user; messages and scores stay index-aligned because add pushes
// one of each.
struct Chat {
  std::vector<RequestParticipant> participants = {{"me"}, {"you"}};
  std::vector<RequestMessage> messages;
  std::vector<MessageScores> scores;

  // Returns *this so additions chain; sender defaults to the user.
  Chat& add(UtcSecond at, std::string sender = "me", MessageScores s = text_scores(),
            std::optional<DatePrecision> precision = std::nullopt) {
    messages.push_back({.text = "x", .sender_participant_id = std::move(sender), .sent_at = format_utc_seconds(at),
                        .at_precision = precision});
    scores.push_back(std::move(s));
    return *this;
  }
  // The zone's name is passed as the label stored in time_zone.
  ConversationStats run(const TimeZone& zone = TimeZone::utc(), SourceKind source = SourceKind::whatsapp) const {
    ConversationStats stats;
    compute_periods(stats, source, participants, messages, scores, zone, zone.name());
    return stats;
  }
};

std::vector<std::string> starts(const ConversationStats& s) {
  std::vector<std::string> v;
  for (const StatsPeriod& p : s.periods) v.push_back(p.start);
  return v;
}

// Sums every heat-map cell, which equals the number of messages the map placed.
std::uint64_t heat_total(const ConversationStats& s) {
  std::uint64_t total = 0;
  for (const auto& row : s.activity_heatmap) {
    for (const std::uint64_t c : row) total += c;
  }
  return total;
}

TEST(ComputePeriods, EmptyConversationLeavesTheStatisticsAlone) {
  ConversationStats stats;
  stats.time_zone = "kept";
  stats.message_count = 4;
  // With no messages compute_periods returns early and touches no field, not even time_zone or
  // message_count.
  compute_periods(stats, SourceKind::sms, std::vector<RequestParticipant>{}, std::vector<RequestMessage>{},
                  TimeZone::utc(), "UTC");
  EXPECT_EQ(stats.time_zone, "kept");
  EXPECT_EQ(stats.message_count, 4u);
  EXPECT_TRUE(stats.activity_heatmap.empty());
}

TEST(ComputePeriods, OneMessageIsOneWeek) {
  // Wednesday 15:00 UTC lands in the week labelled by its Monday and in heat-map row 2, column 15.
  const ConversationStats s = Chat().add(kMonday + 2 * kDay + 15 * kHour).run();
  EXPECT_EQ(s.period_unit, PeriodUnit::week);
  EXPECT_EQ(s.time_zone, "UTC");
  EXPECT_EQ(starts(s), (std::vector<std::string>{"2024-03-04"}));
  ASSERT_EQ(s.periods[0].participants.size(), 1u);
  const ParticipantPeriod& p = s.periods[0].participants[0];
  EXPECT_EQ(p.participant_id, "me");
  EXPECT_EQ(p.message_count, 1);
  EXPECT_EQ(p.message_share_permille, 1000);
  EXPECT_FALSE(p.reply_median_seconds);
  EXPECT_FALSE(p.reply_p90_seconds);
  EXPECT_EQ(s.activity_heatmap.size(), 7u);
  EXPECT_EQ(s.activity_heatmap[2][15], 1u);
  EXPECT_EQ(heat_total(s), 1u);
  // The pair with "you" is listed even though "you" never wrote. The period pair still records a
  // volume difference of 1 to 0.
  ASSERT_EQ(s.pairs.size(), 1u);  // the pair exists; it is empty of figures
  EXPECT_EQ(s.pairs[0], (ConversationPairStats{.participant_id = "you"}));
  ASSERT_EQ(s.periods[0].pairs.size(), 1u);
  EXPECT_EQ(s.periods[0].pairs[0].volume_difference, 1);
}

TEST(ComputePeriods, UnitFromTheFirstAndLastMessage) {
  struct Case {
    std::int64_t span;
    PeriodUnit unit;
    std::size_t periods;
  };
  // 7,776,000 s is exactly 90 days: that span still uses weeks, and one more second switches to
  // months. The middle message comes from "you".
  const Case cases[] = {
      {7776000, PeriodUnit::week, 13},   // Monday 2024-03-04 to Sunday 2024-06-02
      {7776001, PeriodUnit::month, 4},   // March to June
      {0, PeriodUnit::week, 1},
  };
  for (const Case& c : cases) {
    const ConversationStats s = Chat().add(kMonday).add(kMonday + c.span / 2, "you").add(kMonday + c.span).run();
    EXPECT_EQ(s.period_unit, c.unit) << c.span;
    EXPECT_EQ(s.periods.size(), c.periods) << c.span;
  }
}

TEST(ComputePeriods, LocalTimeDecidesDayWeekAndHour) {
  // Sunday 2024-03-03 23:30 UTC is Monday 01:30 at UTC+02:00.
  const UtcSecond sunday_night = kMonday - kHour / 2;
  const ConversationStats s =
      Chat().add(sunday_night - 7 * kDay).add(sunday_night).run(TimeZone::fixed("Plus2", 7200));
  EXPECT_EQ(starts(s), (std::vector<std::string>{"2024-02-26", "2024-03-04"}));
  ASSERT_EQ(s.periods[1].participants.size(), 1u);
  // 01:30 local counts as late night.
  EXPECT_EQ(s.periods[1].participants[0].late_night_permille, 1000);
  EXPECT_EQ(s.activity_heatmap[0][1], 2u);  // both are Monday 01:30 locally
  EXPECT_EQ(s.time_zone, "Plus2");
}

TEST(LocalStamp, OffsetOfEachInstant) {
  const std::optional<TimeZone> berlin = find_time_zone("Europe/Berlin");
  ASSERT_TRUE(berlin);
  struct Case {
    const char* at;
    std::int64_t hour, weekday;
    const char* day;
  };
  const Case cases[] = {
      {"2024-07-01T22:30:00Z", 0, 1, "2024-07-02"},   // summer: +02:00
      {"2024-01-01T22:30:00Z", 23, 0, "2024-01-01"},  // winter: +01:00
      {"2024-03-31T00:59:59Z", 1, 6, "2024-03-31"},   // just before the change
      {"2024-03-31T01:00:00Z", 3, 6, "2024-03-31"},
      {"1969-12-31T22:59:59Z", 23, 2, "1969-12-31"},  // before 1970: the floor of the day
      {"0001-01-01T00:00:00Z", 0, 0, "0001-01-01"},   // a Monday, local mean time of Berlin
  };
  for (const Case& c : cases) {
    // Every case must parse, since the result is dereferenced unchecked; period is 0 because
    // local_stamp alone assigns none.
    const LocalStamp stamp = local_stamp(*parse_export_time(c.at), *berlin);
    EXPECT_EQ(stamp.hour, c.hour) << c.at;
    EXPECT_EQ(stamp.weekday, c.weekday) << c.at;
    EXPECT_EQ(day_label(stamp.day), c.day) << c.at;
    EXPECT_EQ(stamp.period, 0);
  }
}

TEST(ComputePeriods, EmptyWeeksAndMonthsInsideTheRange) {
  const ConversationStats weeks = Chat().add(kMonday).add(kMonday + 14 * kDay, "you").run();
  // A 14-day span covers three weeks; the middle one has no participants, no pairs and default
  // thread figures.
  EXPECT_EQ(starts(weeks), (std::vector<std::string>{"2024-03-04", "2024-03-11", "2024-03-18"}));
  EXPECT_TRUE(weeks.periods[1].participants.empty());
  EXPECT_TRUE(weeks.periods[1].pairs.empty());
  EXPECT_EQ(weeks.periods[1].threads, (ThreadStats{}));
  // Weekly starts are day numbers: 19786 × 86400 = kMonday, so this is 2024-03-04.
  EXPECT_EQ(period_days(true, 19786, 3), (std::vector<std::int64_t>{7, 7, 7}));

  const ConversationStats months =
      Chat().add(*parse_export_time("2024-01-15T12:00:00Z")).add(*parse_export_time("2024-04-20T12:00:00Z")).run();
  EXPECT_EQ(months.period_unit, PeriodUnit::month);
  EXPECT_EQ(starts(months), (std::vector<std::string>{"2024-01-01", "2024-02-01", "2024-03-01", "2024-04-01"}));
  EXPECT_TRUE(months.periods[1].participants.empty());
  EXPECT_TRUE(months.periods[2].participants.empty());
  // Monthly starts are year × 12 plus the zero-based month, so 2024 × 12 is January 2024.
  EXPECT_EQ(period_days(false, 2024 * 12, 4), (std::vector<std::int64_t>{31, 29, 31, 30}));
  EXPECT_EQ(period_days(false, 2023 * 12 + 11, 3), (std::vector<std::int64_t>{31, 31, 29}));  // across the year
  EXPECT_EQ(period_days(false, 1900 * 12 + 1, 1), (std::vector<std::int64_t>{28}));          // no leap day in 1900
  EXPECT_EQ(period_days(false, 0 * 12 + 1, 1), (std::vector<std::int64_t>{29}));             // year 0 is a leap year
}

TEST(ComputePeriods, BogusEarlyDateMakesEveryMonthFromYearOne) {
  const ConversationStats s =
      Chat().add(*parse_export_time("0001-03-10T00:00:00Z")).add(*parse_export_time("2024-02-10T00:00:00Z")).run();
  EXPECT_EQ(s.period_unit, PeriodUnit::month);
  // From month 1 × 12 + 2 to 2024 × 12 + 1 inclusive is 24,289 − 14 + 1 = 24,276 = 2023 × 12
  // periods, every empty month included.
  ASSERT_EQ(s.periods.size(), std::size_t{2023 * 12});
  EXPECT_EQ(s.periods.front().start, "0001-03-01");
  EXPECT_EQ(s.periods.back().start, "2024-02-01");
  EXPECT_EQ(s.periods.front().participants.size(), 1u);
  EXPECT_EQ(s.periods.back().participants.size(), 1u);
}

TEST(ComputePeriods, RepliesAndDoubleTextsAtTheirLimits) {
  struct Case {
    std::string name;
    std::int64_t gap;
    std::string second_sender;
    std::optional<std::int64_t> reply;
    std::int64_t double_text_permille;
  };
  // A gap of up to 21,599 s counts as a reply. A second message from the same sender counts as a
  // double text from 1,200 s on, giving 500 as one of that sender's two messages.
  const Case cases[] = {
      {"reply after 21,599 s", 21599, "you", 21599, 0},
      {"no reply after 21,600 s", 21600, "you", std::nullopt, 0},
      {"double text after 1,200 s", 1200, "me", std::nullopt, 500},
      {"no double text after 1,199 s", 1199, "me", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const ConversationStats s = Chat().add(kMonday).add(kMonday + c.gap, c.second_sender).run();
    const auto& people = s.periods[0].participants;
    const ParticipantPeriod& second = people.back();
    EXPECT_EQ(second.reply_median_seconds, c.reply) << c.name;
    EXPECT_EQ(second.reply_p90_seconds, c.reply) << c.name;
    EXPECT_EQ(second.double_text_permille, c.double_text_permille) << c.name;
  }
}

TEST(ComputePeriods, AReplyBelongsToThePeriodOfTheReply) {
  const UtcSecond sunday_evening = kMonday + 6 * kDay + 20 * kHour;
  // 20:00 Sunday plus five hours is Monday of the next week, so the reply and its gap belong to
  // the second period.
  const ConversationStats s = Chat().add(sunday_evening).add(sunday_evening + 5 * kHour, "you").run();
  ASSERT_EQ(s.periods.size(), 2u);
  EXPECT_EQ(s.periods[1].participants[0].participant_id, "you");
  EXPECT_EQ(s.periods[1].participants[0].reply_median_seconds, 5 * kHour);
}

TEST(ComputePeriods, DayPrecisionCountsEverywhereButTheHeatMap) {
  const ConversationStats s =
      Chat().add(kMonday + 2 * kHour, "me", text_scores(), DatePrecision::day).add(kMonday + 3 * kHour).run();
  EXPECT_EQ(heat_total(s), 1u);
  EXPECT_EQ(s.activity_heatmap[0][3], 1u);
  EXPECT_EQ(s.periods[0].participants[0].message_count, 2);
  // Both messages, at 02:00 and 03:00, count as late night.
  EXPECT_EQ(s.periods[0].participants[0].late_night_permille, 1000);
}

TEST(ComputePeriods, UnknownSenderCountsForTheUser) {
  // An id matching no participant is counted for participant 0, and the reply from "you" after 60
  // s is measured against it.
  const ConversationStats s = Chat().add(kMonday, "nobody").add(kMonday + 60, "you").run();
  ASSERT_EQ(s.periods[0].participants.size(), 2u);
  EXPECT_EQ(s.periods[0].participants[0].participant_id, "me");
  EXPECT_EQ(s.periods[0].participants[0].message_count, 1);
  EXPECT_EQ(s.periods[0].participants[1].reply_median_seconds, 60);
}

TEST(ComputePeriods, PairsUpToTwelveParticipants) {
  for (const std::size_t m : {12u, 13u}) {
    Chat chat;
    chat.participants.clear();
    for (std::size_t j = 0; j < m; ++j) chat.participants.push_back({fmt::format("p{}", j)});
    for (std::size_t j = 0; j < m; ++j) chat.add(kMonday + static_cast<std::int64_t>(j) * 60, fmt::format("p{}", j));
    const ConversationStats s = chat.run();
    // Twelve participants give a pair between the user and each of the other 11; thirteen give no
    // pairs, though every participant still gets a record.
    EXPECT_EQ(s.pairs.size(), m == 12 ? 11u : 0u);
    EXPECT_EQ(s.periods[0].pairs.size(), m == 12 ? 11u : 0u);
    EXPECT_EQ(s.periods[0].participants.size(), m);
  }
}

TEST(ComputePeriods, ALaterParticipantWithTheSameIdTakesItsMessages) {
  Chat chat;
  chat.participants = {{"me"}, {"twin"}, {"twin"}};
  // Messages from the shared id go to the later participant, index 2, while both twins still get a
  // pair with the user.
  const ConversationStats s = chat.add(kMonday).add(kMonday + 10, "twin").run();
  ASSERT_EQ(s.periods[0].participants.size(), 2u);
  EXPECT_EQ(s.periods[0].participants[1].participant_id, "twin");
  ASSERT_EQ(s.periods[0].pairs.size(), 2u);
  EXPECT_EQ(s.periods[0].pairs[0].volume_difference, 1);  // the first twin wrote nothing
  EXPECT_EQ(s.periods[0].pairs[1].volume_difference, 0);
}

TEST(ComputePeriods, RecordingsMeasureNoReplies) {
  // A recording source turns off every reply-based figure.
  const ConversationStats s = Chat().add(kMonday).add(kMonday + 10, "you").run(TimeZone::utc(), SourceKind::recording);
  EXPECT_FALSE(s.periods[0].participants[1].reply_median_seconds);
  EXPECT_FALSE(s.pairs[0].reply_p90_seconds);
  EXPECT_FALSE(s.periods[0].pairs[0].self.left_on_read);
}

TEST(ComputePeriods, ThreadsOfAPeriodAndItsParticipants) {
  const ConversationStats s = Chat().add(kMonday + 9 * kHour).add(kMonday + 9 * kHour + 30, "you").run();
  EXPECT_EQ(s.periods[0].threads.count, 1);
  // One thread in a seven-day week is 1.00 threads per week, stored ×100.
  EXPECT_EQ(s.periods[0].threads.per_week_x100, 100);
  EXPECT_EQ(s.periods[0].participants[0].threads.opened, 1);
  EXPECT_EQ(s.periods[0].participants[0].threads.bid_reply_median_seconds, 30);
  EXPECT_EQ(s.periods[0].participants[1].threads.closed, 1);
}

TEST(ComputePeriods, ScoresTheMessagesThemselves) {
  std::vector<RequestMessage> messages(3);
  // "fine  thanks" has a double space, yet counts as 2 words. The user's third message is an empty
  // image message, so the user has 3 words over 2 messages.
  const std::pair<const char*, const char*> lines[] = {{"me", "how are you?"}, {"you", "fine  thanks"}, {"me", ""}};
  for (std::size_t i = 0; i < 3; ++i) {
    messages[i].sender_participant_id = lines[i].first;
    messages[i].text = lines[i].second;
    messages[i].sent_at = format_utc_seconds(kMonday + static_cast<std::int64_t>(i) * 60);
  }
  messages[2].kind = MessageKind::image;
  const std::vector<RequestParticipant> people = {{"me"}, {"you"}};
  ConversationStats s;
  compute_periods(s, SourceKind::imessage, people, messages, TimeZone::utc(), "UTC");
  ASSERT_EQ(s.periods.size(), 1u);
  const ParticipantPeriod& me = s.periods[0].participants[0];
  const ParticipantPeriod& you = s.periods[0].participants[1];
  EXPECT_EQ(me.word_count, 3);
  // One question in the user's two messages gives 500; the image message at 120 s replies to "you"
  // 60 s after it.
  EXPECT_EQ(me.question_permille, 500);
  EXPECT_EQ(you.word_count, 2);  // white-space pieces
  EXPECT_EQ(you.reply_median_seconds, 60);
  EXPECT_EQ(me.reply_median_seconds, 60);
}

// ---- one participant's record ----

ParticipantTally tally_of(std::uint64_t messages, std::uint64_t words) {
  ParticipantTally t;
  t.messages = messages;
  t.words = words;
  return t;
}

// Function-word figures are per 100,000 words: 10 articles in 200 words is 5,000. cdi_x100 is 100
// × (30 + 5 + 10 − 15), using each family's percent of words, and quantifiers take no part in it.
TEST(ParticipantPeriod, CategoricalDynamicIndexAndRates) {
  ParticipantTally t = tally_of(4, 200);
  t.function_words[2] = 10;  // articles
  t.function_words[3] = 20;  // prepositions
  t.function_words[0] = 30;  // personal pronouns
  t.function_words[8] = 50;  // quantifiers take no part
  const ParticipantPeriod p = participant_period("me", t, 4, true, {});
  EXPECT_EQ(p.cdi_x100, 3000);
  EXPECT_EQ(p.function_words.articles, 5000);
  EXPECT_EQ(p.function_words.prepositions, 10000);
  EXPECT_EQ(p.function_words.personal_pronouns, 15000);
  EXPECT_EQ(p.function_words.quantifiers, 25000);
  EXPECT_EQ(p.mean_message_words, 50);

  ParticipantTally negative = tally_of(1, 10);
  negative.function_words[5] = 7;  // adverbs
  // Adverbs at 70% of words are subtracted: 100 × (30 − 70) = −4,000.
  EXPECT_EQ(participant_period("me", negative, 1, true, {}).cdi_x100, 3000 - 7000);

  ParticipantTally seven = tally_of(1, 7);
  seven.rates[0] = 3;   // i
  seven.rates[24] = 1;  // big_words
  seven.politeness[3] = 2;  // please
  const ParticipantPeriod q = participant_period("me", seven, 1, true, {});
  // 3 / 7 × 100,000 = 42,857.1 truncates to 42,857; likewise 14,285 and 28,571.
  EXPECT_EQ(q.rates.i, 42857);
  EXPECT_EQ(q.rates.big_words, 14285);
  EXPECT_EQ(q.politeness.please, 28571);
  EXPECT_EQ(q.rates.we, 0);
}

TEST(ParticipantPeriod, PicturesOnly) {
  ParticipantTally t = tally_of(2, 0);
  t.rates[0] = 1;
  t.questions = 1;
  // With zero words every per-word figure is 0. Message share is 2 of 6 = 333 and questions 1 of 2
  // = 500.
  const ParticipantPeriod p = participant_period("me", t, 6, true, {});
  EXPECT_EQ(p.word_count, 0);
  EXPECT_EQ(p.mean_message_words, 0);
  EXPECT_EQ(p.cdi_x100, 0);
  EXPECT_EQ(p.rates, RateFigures{});
  EXPECT_EQ(p.function_words, FunctionWordFigures{});
  EXPECT_EQ(p.message_share_permille, 333);
  EXPECT_EQ(p.question_permille, 500);
}

TEST(ParticipantPeriod, ToneEmotionWordsAndReplies) {
  ParticipantTally t = tally_of(3, 9);
  t.tone_messages = 3;
  t.tone_sum_x100 = 200 - 100 + 0;
  t.tone_positive = 1;
  t.tone_negative = 1;
  t.emotion_words = {"sad", "sad", "angry"};
  t.reply_gaps = {30, 600, 40};
  t.double_texts = 1;
  const ParticipantPeriod p = participant_period("me", t, 3, true, {.opened = 2});
  // Mean tone 100 / 3 = 33; one positive and one negative message of three give 333 each.
  EXPECT_EQ(p.tone, (ToneFigures{33, 333, 333}));
  EXPECT_EQ(p.emotion_word_count, 3);
  EXPECT_EQ(p.emotion_word_types, 2);
  // Two distinct emotion words among three give 666. The reply median of 30, 40 and 600 is 40, and
  // the p90 is 600.
  EXPECT_EQ(p.emotion_variety_permille, 666);
  EXPECT_EQ(p.reply_median_seconds, 40);
  EXPECT_EQ(p.reply_p90_seconds, 600);
  EXPECT_EQ(p.double_text_permille, 333);
  EXPECT_EQ(p.threads.opened, 2);
  // With replies false the reply figures are absent even though gaps were tallied.
  EXPECT_EQ(participant_period("me", t, 3, false, {}).reply_median_seconds, std::nullopt);

  ParticipantTally cold = tally_of(2, 2);
  cold.tone_messages = 2;
  cold.tone_sum_x100 = -301;
  EXPECT_EQ(participant_period("me", cold, 2, true, {}).tone.mean_x100, -150);  // toward zero
  // A tally with no tone messages gives default tone figures.
  EXPECT_EQ(participant_period("me", tally_of(1, 1), 1, true, {}).tone, ToneFigures{});
  EXPECT_EQ(participant_period("me", tally_of(1, 1), 1, true, {}).emotion_variety_permille, 0);
  // Case-sensitive, exact texts.
  ParticipantTally cases = tally_of(1, 1);
  cases.emotion_words = {"Sad", "sad"};
  EXPECT_EQ(participant_period("me", cases, 1, true, {}).emotion_word_types, 2);
}

TEST(PeriodParticipants, OnlyThoseWithMessagesInTheirOrder) {
  const std::vector<RequestParticipant> people = {{"a"}, {"b"}, {"c"}};
  PeriodTable<ParticipantTally> tallies(3);
  tallies.at(2, 1) = tally_of(1, 1);
  tallies.at(0, 1) = tally_of(2, 1);
  tallies.at(1, 0) = tally_of(1, 1);
  PeriodTable<ParticipantThreadStats> threads(3);
  threads.at(2, 1).opened = 5;
  const std::vector<std::uint64_t> period_messages = {1, 3};
  // Period 1: only participants with messages there, in participant order; b wrote only in period
  // 0. Shares are against period_messages[1] = 3, so a's 2 give 666.
  const auto records = period_participants(1, people, tallies, period_messages, true, threads);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].participant_id, "a");
  EXPECT_EQ(records[0].message_share_permille, 666);
  EXPECT_EQ(records[1].participant_id, "c");
  EXPECT_EQ(records[1].threads.opened, 5);
}

}  // namespace
}  // namespace orvale::ingest
