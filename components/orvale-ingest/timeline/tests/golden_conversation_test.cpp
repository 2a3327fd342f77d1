// Three people over two weeks in Europe/Berlin, across the change to summer time in the night of
// 31 March 2024, with hand-made scores. The whole statistics block is compared with the committed
// JSON; the figures below it are the ones worked out by hand from the lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "timeline_fixture.hpp"
#include "orvale-ingest/request/stats.hpp"
#include "orvale-ingest/testing/files.hpp"
#include "orvale-ingest/testing/stats_fields.hpp"
#include "orvale-ingest/time/export_time.hpp"
#include "orvale-ingest/timeline/periods.hpp"

namespace orvale::ingest {
namespace {

struct Line {
  const char* at;
  const char* sender;
  std::uint64_t words;
  std::int64_t tone_x100;
  std::uint64_t swearing;
  const char* flags;  // q question, l love you, m good morning, n good night, i image
};

// Local times in the comments: CET (+01:00) until 2024-03-31T01:00:00Z, CEST (+02:00) after.
const Line kLines[] = {
    {"2024-03-25T07:00:00Z", "me", 2, 0, 0, "m"},     //  0 Mon 08:00
    {"2024-03-25T07:01:00Z", "anna", 3, 100, 0, ""},  //  1
    {"2024-03-25T07:02:30Z", "ben", 4, 0, 0, "q"},    //  2
    {"2024-03-25T07:03:00Z", "me", 5, 0, 0, ""},      //  3
    {"2024-03-25T07:03:40Z", "anna", 2, 200, 0, "l"}, //  4
    {"2024-03-25T18:00:00Z", "ben", 6, 0, 0, "q"},    //  5 Mon 19:00
    {"2024-03-25T18:05:00Z", "me", 3, 0, 0, ""},      //  6
    {"2024-03-25T18:06:00Z", "ben", 25, 0, 0, ""},    //  7 long
    {"2024-03-25T18:06:30Z", "me", 2, 0, 0, ""},      //  8 short answer
    {"2024-03-25T18:30:00Z", "me", 4, 0, 0, ""},      //  9 double text
    {"2024-03-28T00:30:00Z", "anna", 5, 0, 0, ""},    // 10 Thu 01:30
    {"2024-03-28T00:31:00Z", "me", 3, 0, 0, ""},      // 11
    {"2024-03-28T00:40:00Z", "anna", 4, 0, 0, "n"},   // 12
    {"2024-03-29T17:00:00Z", "ben", 5, -150, 2, ""},  // 13 Fri 18:00, a quarrel
    {"2024-03-29T17:02:00Z", "anna", 4, -100, 1, ""}, // 14
    {"2024-03-29T17:03:00Z", "ben", 3, -50, 0, ""},   // 15
    {"2024-03-29T17:10:00Z", "anna", 6, 100, 0, ""},  // 16
    {"2024-03-30T22:30:00Z", "me", 3, 0, 0, "q"},     // 17 Sat 23:30
    {"2024-03-31T00:45:00Z", "anna", 2, 0, 0, ""},    // 18 Sun 01:45 CET
    {"2024-03-31T01:30:00Z", "me", 2, 0, 0, ""},      // 19 Sun 03:30 CEST
    {"2024-03-31T07:00:00Z", "ben", 3, 0, 0, "m"},    // 20 Sun 09:00
    {"2024-03-31T07:01:00Z", "me", 2, 0, 0, "l"},     // 21
    {"2024-04-01T06:00:00Z", "anna", 3, 0, 0, "m"},   // 22 Mon 08:00
    {"2024-04-01T06:02:00Z", "me", 4, 0, 0, ""},      // 23
    {"2024-04-01T06:02:30Z", "anna", 3, 0, 0, ""},    // 24
    {"2024-04-01T06:03:00Z", "ben", 0, 0, 0, "i"},    // 25 a picture
    {"2024-04-02T10:00:00Z", "me", 4, 0, 0, ""},      // 26 Tue 12:00, nobody answers
    {"2024-04-02T10:10:00Z", "me", 3, 0, 0, ""},      // 27
    {"2024-04-02T10:20:00Z", "me", 5, 0, 0, "q"},     // 28
    {"2024-04-03T12:00:00Z", "anna", 5, 0, 0, ""},    // 29 Wed 14:00
    {"2024-04-03T12:00:40Z", "me", 3, 0, 0, ""},      // 30
    {"2024-04-03T12:01:00Z", "anna", 30, 0, 0, ""},   // 31 long
    {"2024-04-03T12:01:30Z", "ben", 3, 0, 0, ""},     // 32 short answer
    {"2024-04-03T12:05:00Z", "me", 2, 0, 0, "l"},     // 33
    {"2024-04-05T19:00:00Z", "ben", 4, 0, 0, "q"},    // 34 Fri 21:00
    {"2024-04-05T19:20:00Z", "anna", 3, 0, 0, ""},    // 35
    {"2024-04-05T19:21:00Z", "ben", 2, 0, 0, ""},     // 36
    {"2024-04-06T23:30:00Z", "me", 3, 0, 0, "n"},     // 37 Sun 01:30
    {"2024-04-06T23:31:00Z", "anna", 2, 0, 0, "n"},   // 38
    {"2024-04-06T23:32:00Z", "me", 1, 0, 0, ""},      // 39
};

bool has(const char* flags, char f) { return std::string_view(flags).find(f) != std::string_view::npos; }

struct Golden {
  std::vector<RequestParticipant> participants = {{"me"}, {"anna"}, {"ben"}};
  std::vector<RequestMessage> messages;
  std::vector<MessageScores> scores;
  ConversationStats stats;

  Golden() {
    for (const Line& line : kLines) {
      RequestMessage m;
      m.kind = has(line.flags, 'i') ? MessageKind::image : MessageKind::text;
      for (std::uint64_t w = 0; w < line.words; ++w) m.text += w == 0 ? "w" : " w";
      m.sender_participant_id = line.sender;
      m.sent_at = line.at;
      messages.push_back(std::move(m));
      MessageScores s;
      s.words = line.words;
      s.text_message = m.kind == MessageKind::text;
      s.tone_x100 = line.tone_x100;
      s.negative_and_swearing = line.swearing;
      s.question = has(line.flags, 'q');
      s.love_you = has(line.flags, 'l');
      s.good_morning = has(line.flags, 'm');
      s.good_night = has(line.flags, 'n');
      scores.push_back(std::move(s));
    }
    const TimeZone berlin = *find_time_zone("Europe/Berlin");
    stats = conversation_totals(participants, messages);
    compute_periods(stats, SourceKind::whatsapp, participants, messages, scores, berlin, "Europe/Berlin");
  }
};

const std::filesystem::path kExpected =
    std::filesystem::path(ORVALE_SOURCE_DIR) / "components/orvale-ingest/timeline/tests/golden/berlin_three_people.json";

TEST(GoldenConversation, MatchesTheCommittedStatistics) {
  const Golden g;
  const std::string written = json::to_json(g.stats, 2) + "\n";
  if (std::getenv("ORVALE_WRITE_GOLDEN")) test::put_file(kExpected, written);
  EXPECT_EQ(written, test::file_bytes(kExpected));
}

const ParticipantPeriod& person(const StatsPeriod& p, std::string_view id) {
  for (const ParticipantPeriod& q : p.participants) {
    if (q.participant_id == id) return q;
  }
  throw std::out_of_range(std::string(id));
}

TEST(GoldenConversation, FiguresWorkedOutByHand) {
  const Golden g;
  const ConversationStats& s = g.stats;
  EXPECT_EQ(s.message_count, 40u);
  EXPECT_EQ(s.attachment_message_count, 1u);
  EXPECT_EQ(s.word_count, 178u);
  EXPECT_EQ(s.messages_by_month, (std::vector<MonthCount>{{22, "2024-03"}, {18, "2024-04"}}));
  EXPECT_EQ(s.period_unit, PeriodUnit::week);
  ASSERT_EQ(s.periods.size(), 2u);
  EXPECT_EQ(s.periods[0].start, "2024-03-25");
  EXPECT_EQ(s.periods[1].start, "2024-04-01");

  // The heat map in local time: Sunday 01:45 before the change, 03:30 after it.
  EXPECT_EQ(s.activity_heatmap[6][1], 4u);  // lines 18, 37, 38, 39
  EXPECT_EQ(s.activity_heatmap[6][3], 1u);  // line 19
  EXPECT_EQ(s.activity_heatmap[6][9], 2u);  // lines 20, 21
  EXPECT_EQ(s.activity_heatmap[6][2], 0u);
  EXPECT_EQ(s.activity_heatmap[5][23], 1u);  // line 17, Saturday
  EXPECT_EQ(s.activity_heatmap[0][8], 9u);   // lines 0-4 and 22-25
  EXPECT_EQ(s.activity_heatmap[3][1], 3u);   // lines 10-12, Thursday

  const StatsPeriod& w1 = s.periods[0];
  const StatsPeriod& w2 = s.periods[1];
  // Week 1: me 0, 3, 6, 8, 9, 11, 17, 19, 21; anna 1, 4, 10, 12, 14, 16, 18; ben 2, 5, 7, 13, 15, 20.
  EXPECT_EQ(person(w1, "me").message_count, 9);
  EXPECT_EQ(person(w1, "me").message_share_permille, 9 * 1000 / 22);
  EXPECT_EQ(person(w1, "me").word_count, 26);
  EXPECT_EQ(person(w1, "me").double_text_permille, 1000 / 9);  // line 9, 1,410 s after line 8
  EXPECT_EQ(person(w1, "me").late_night_permille, 2 * 1000 / 9);  // lines 11 (01:31) and 19 (03:30)
  // Replies of me: 30 (3), 300 (6), 30 (8), 60 (11), 2,700 (19), 60 (21).
  EXPECT_EQ(person(w1, "me").reply_median_seconds, 60);
  EXPECT_EQ(person(w1, "me").reply_p90_seconds, 2700);
  // anna: 60 (1), 40 (4), 540 (12), 120 (14), 420 (16), 8,100 (18); line 10 follows two days of silence.
  EXPECT_EQ(person(w1, "anna").reply_median_seconds, 120);
  EXPECT_EQ(person(w1, "anna").reply_p90_seconds, 8100);
  EXPECT_EQ(person(w1, "anna").late_night_permille, 3 * 1000 / 7);  // 10, 12 and 18
  EXPECT_EQ(person(w1, "anna").tone, (ToneFigures{(100 + 200 - 100 + 100) / 7, 1000 / 7, 3 * 1000 / 7}));
  EXPECT_EQ(person(w1, "anna").question_permille, 0);
  // ben: 90 (2), 60 (7), 60 (15), 19,800 (20).
  EXPECT_EQ(person(w1, "ben").reply_median_seconds, 60);
  EXPECT_EQ(person(w1, "ben").question_permille, 2 * 1000 / 6);

  // Threads: week 1 opens at 0, 5, 10, 13, 17 and 20; week 2 at 22, 26, 29, 34 and 37.
  EXPECT_EQ(w1.threads.count, 6);
  EXPECT_EQ(w2.threads.count, 5);
  EXPECT_EQ(w1.threads.conflict, 1);  // 13-16: two senders, negativity 3
  EXPECT_EQ(w1.threads.conflict_ended_warmer, 1);
  EXPECT_EQ(w1.threads.repair_median_seconds, 86400 + 5 * 3600 + 20 * 60);  // 16 to 17
  EXPECT_EQ(w1.threads.good_morning, 2);                             // 0 and 20
  EXPECT_EQ(w1.threads.good_night, 1);                               // ends with 12
  EXPECT_EQ(w1.threads.starts_by_part_of_day, (std::array<std::int64_t, 4>{1, 2, 0, 3}));
  EXPECT_EQ(w2.threads.starts_by_part_of_day, (std::array<std::int64_t, 4>{1, 1, 2, 1}));
  EXPECT_EQ(w2.threads.per_week_x100, 500);
  EXPECT_EQ(person(w2, "me").threads.pursuit_runs, 1);           // 26-28, 1,200 s, unanswered
  EXPECT_EQ(person(w2, "me").threads.questions_unanswered, 1);   // 28
  EXPECT_EQ(person(w2, "me").threads.bids_unanswered, 1);
  EXPECT_EQ(person(w1, "anna").threads.repair_reach_outs, 0);
  EXPECT_EQ(person(w1, "me").threads.repair_reach_outs, 1);      // 17 opens after the quarrel
  EXPECT_EQ(person(w1, "me").threads.long_messages_replied, 0);
  EXPECT_EQ(person(w1, "ben").threads.long_messages_replied, 1);  // 7, answered by 8 in 2 words
  EXPECT_EQ(person(w1, "ben").threads.short_reply_to_long_permille, 1000);
  EXPECT_EQ(person(w2, "anna").threads.short_reply_to_long_permille, 1000);  // 31, answered by ben

  // Pairs: me with anna, me with ben.
  ASSERT_EQ(s.pairs.size(), 2u);
  EXPECT_EQ(s.pairs[0].participant_id, "anna");
  EXPECT_EQ(s.pairs[1].participant_id, "ben");
  ASSERT_EQ(w1.pairs.size(), 2u);
  const PairStats& anna1 = w1.pairs[0];
  EXPECT_EQ(anna1.volume_difference, 9 - 7);
  // Day of 25 March: anna's love you (4) comes first; 31 March: me (21); 3 April: me (33).
  EXPECT_EQ(anna1.other.first_affection_days, 1);
  EXPECT_EQ(anna1.self.first_affection_days, 1);
  EXPECT_EQ(w2.pairs[0].self.first_affection_days, 1);
  // anna's love you is invisible to the pair of me and ben: 31 March is mine there too.
  EXPECT_EQ(w1.pairs[1].self.first_affection_days, 1);
  EXPECT_EQ(w1.pairs[1].other.first_affection_days, 0);
  EXPECT_FALSE(anna1.lsm_permille);
  // Replies within the pair of me and anna: 60, 120, 40, 60, 540, 8,100, 2,700, 120, 30, 40, 20, 240, 60,
  // 60; p90 is the 13th of 14. Of me and ben: 150, 30, 300, 60, 30, 19,800, 60, 60, 50, 210: the 9th of 10.
  EXPECT_EQ(s.pairs[0].reply_p90_seconds, 2700);
  EXPECT_EQ(s.pairs[1].reply_p90_seconds, 300);
  // Hours of me in week 1: 1, 3, 8, 9, 19, 23; of anna: 1, 8, 18.
  EXPECT_EQ(anna1.active_hours_overlap_permille, 2 * 1000 / 7);
  EXPECT_EQ(anna1.initiation_self_permille, 666);        // 0 and 17 against 10
  EXPECT_EQ(anna1.longest_silence_seconds, 2 * 86400 + 6 * 3600);  // 9 to 10
  // After the quarrel, 17-19 answers slowly (median 2,700 s) and 20-21 at the usual pace.
  EXPECT_EQ(w1.threads.cool_off_median_seconds, 86400 + 13 * 3600 + 50 * 60);
  EXPECT_EQ(w1.threads.cool_off_stretch_permille, 2700 * 1000 / 60);
  EXPECT_EQ(person(w1, "ben").threads.bid_reply_median_seconds, 120);  // 300, 120 and 60
}

}  // namespace
}  // namespace orvale::ingest
