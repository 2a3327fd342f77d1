/*
 * Checks the statistics built from a conversation's messages. Words are counted as runs between
 * Unicode White_Space characters, totals and per-participant counts are keyed by sender id, and
 * per-month counts are taken from the UTC timestamp text. For timed messages it checks speech
 * figures: turns as runs of one speaker, talk time, shares and rates from talk time, interruptions
 * from a flag on a new speaker's message, overlap, and silences between utterances.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvale-ingest/request/stats.hpp"

namespace orvale::ingest {
namespace {

// Builds a text message at a fixed UTC time unless other values are given; the speech helper
// starts from it.
RequestMessage said(std::string sender, std::string text, std::string sent_at = "2024-03-01T10:00:00Z",
                    MessageKind kind = MessageKind::text) {
  return {.text = std::move(text), .kind = kind, .sender_participant_id = std::move(sender), .sent_at = std::move(sent_at)};
}

// Adds a start and end in milliseconds and the overlap flag to a message made by said.
RequestMessage spoken(std::string sender, std::uint64_t start, std::uint64_t end, std::string text = "a",
                      bool overlaps = false) {
  RequestMessage m = said(std::move(sender), std::move(text));
  m.start_ms = start;
  m.end_ms = end;
  m.overlaps_previous = overlaps;
  return m;
}

const std::vector<RequestParticipant> kTwo = {{"me"}, {"you"}};

TEST(WhiteSpaceWords, RunsWithoutWhiteSpace) {
  struct Case {
    std::string_view text;
    std::uint64_t words;
  };
  const Case cases[] = {
      {"", 0},
      {"   ", 0},
      {"two  words", 2},
      {" padded\tand\nbroken\r\n ", 3},
      {"no\u00A0break", 2},           // NO-BREAK SPACE is White_Space
      {"ideographic\u3000space", 2},  // U+3000
      {"zero\u200Bwidth", 1},         // ZERO WIDTH SPACE is not
      {"e\u0301t\u00E9", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(count_white_space_words(c.text), c.words) << c.text;
}

TEST(ConversationTotals, EmptyConversationHasZerosAndEveryParticipant) {
  const ConversationStats s = conversation_totals(kTwo, {});
  EXPECT_EQ(s.message_count, 0u);
  EXPECT_EQ(s.participant_count, 2u);
  EXPECT_EQ(s.first_message_at, "");
  EXPECT_EQ(s.last_message_at, "");
  EXPECT_TRUE(s.messages_by_month.empty());
  ASSERT_EQ(s.participants.size(), 2u);
  // Each listed participant gets zeroed stats with only its id set.
  EXPECT_EQ(s.participants[1], (ParticipantStats{.participant_id = "you"}));
  // With no messages, the optional speech and material word figures stay absent.
  EXPECT_FALSE(s.speech);
  EXPECT_FALSE(s.material_word_count);
}

TEST(ConversationTotals, CountsWordsCharactersKindsAndSenders) {
  const std::vector<RequestMessage> messages = {
      said("me", "two  words", "2024-01-31T23:00:00Z"),
      said("you", "e\u0301", "2024-02-01T00:30:00Z"),                              // 2 characters, 1 word
      said("you", "", "2024-02-03T00:30:00Z", MessageKind::image),
      said("me", "   ", "2024-02-04T00:30:00Z", MessageKind::voice),                 // 3 characters, 0 words
      said("stranger", "three words here", "2024-04-01T00:00:00Z", MessageKind::attachment),
  };
  const ConversationStats s = conversation_totals(kTwo, messages);
  EXPECT_EQ(s.message_count, 5u);
  EXPECT_EQ(s.word_count, 2u + 1 + 0 + 0 + 3);
  // Characters count code points, so "e" with a combining accent counts 2, and the stranger's 16
  // count here too.
  EXPECT_EQ(s.character_count, 10u + 2 + 0 + 3 + 16);
  // Only the two text-kind messages count as text; image, voice and attachment messages count as
  // attachments.
  EXPECT_EQ(s.text_message_count, 2u);
  EXPECT_EQ(s.attachment_message_count, 3u);
  EXPECT_EQ(s.first_message_at, "2024-01-31T23:00:00Z");
  EXPECT_EQ(s.last_message_at, "2024-04-01T00:00:00Z");
  // Months follow the UTC text, not any local time.
  EXPECT_EQ(s.messages_by_month, (std::vector<MonthCount>{{1, "2024-01"}, {3, "2024-02"}, {1, "2024-04"}}));
  // "me" sent the first message and the voice message: 10 + 3 characters and 2 + 0 words.
  EXPECT_EQ(s.participants[0], (ParticipantStats{.attachment_message_count = 1, .character_count = 13,
                                                 .message_count = 2, .participant_id = "me", .word_count = 2}));
  // The unknown sender counts in the totals only.
  EXPECT_EQ(s.participants[1], (ParticipantStats{.attachment_message_count = 1, .character_count = 2,
                                                 .message_count = 2, .participant_id = "you", .word_count = 1}));
}

TEST(ConversationTotals, TheLaterOfTwoParticipantsWithOneIdTakesItsMessages) {
  const std::vector<RequestParticipant> twins = {{"me"}, {"x"}, {"x"}};
  const ConversationStats s = conversation_totals(twins, std::vector{said("x", "hi")});
  EXPECT_EQ(s.participants[1].message_count, 0u);
  EXPECT_EQ(s.participants[2].message_count, 1u);
}

TEST(SpeechStats, TurnsAreRunsOfOneSpeaker) {
  // A, A, A, B, B: two turns; A's lasts from its first start to its third end.
  const std::vector<RequestMessage> messages = {
      spoken("me", 0, 1000, "one two"), spoken("me", 1000, 2000, "x", true), spoken("me", 2500, 4000),
      spoken("you", 4000, 5000, "a b c"), spoken("you", 5000, 7000),
  };
  const SpeechStats s = speech_stats(kTwo, messages);
  EXPECT_EQ(s.turn_count, 2u);
  EXPECT_EQ(s.interruption_count, 0u);  // a continuation never interrupts
  // The first turn runs from 0 to 4000 and the second from 4000 to 7000.
  EXPECT_EQ(s.mean_turn_ms, (4000u + 3000u) / 2);
  EXPECT_EQ(s.participants[0].turn_count, 1u);
  EXPECT_EQ(s.participants[0].mean_turn_ms, 4000u);
  // Talk time sums the length of each message: 1000 + 1000 + 1500 for me and 1000 + 2000 for you,
  // 6500 in all, leaving out the 500 ms pause inside the first turn.
  EXPECT_EQ(s.participants[0].talk_ms, 3500u);
  EXPECT_EQ(s.participants[1].talk_ms, 3000u);
  // Shares are per thousand of total talk time with integer division: 3500 * 1000 / 6500 gives
  // 538.
  EXPECT_EQ(s.participants[0].talk_share_permille, 3500u * 1000 / 6500);
  EXPECT_EQ(s.participants[1].talk_share_permille, 3000u * 1000 / 6500);
  // Words times 60,000 over talk time, not 60,000 over the time.
  EXPECT_EQ(s.words_per_minute, 8u * 60000 / 6500);
  EXPECT_EQ(s.participants[0].words_per_minute, 4u * 60000 / 3500);
  EXPECT_EQ(s.participants[1].words_per_minute, 4u * 60000 / 3000);
  EXPECT_EQ(s.silence_count, 0u);
  EXPECT_EQ(s.overlap_ms, 0u);
}

TEST(SpeechStats, InterruptionsOverlapAndSilences) {
  struct Case {
    std::string name;
    std::vector<RequestMessage> messages;
    std::uint64_t interruptions, overlap_ms, silences;
  };
  // Only a flagged message from a speaker other than the one before interrupts. A gap of 4000 ms
  // from one end to the next start is a silence, and a gap of 3000 ms is not. Overlap is time when
  // two or more speak, so the last case counts 1000 to 4000, which is 3000 ms, even though three
  // speak from 2000 to 3000.
  const std::vector<Case> cases = {
      {"first message never interrupts", {spoken("me", 0, 1000, "a", true)}, 0, 0, 0},
      {"a new speaker's flag interrupts", {spoken("me", 0, 4000), spoken("you", 3000, 6000, "a", true)}, 1, 1000, 0},
      {"pause of 4,000 ms is a silence", {spoken("me", 0, 1000), spoken("you", 5000, 6000)}, 0, 0, 1},
      {"pause of 3,000 ms is none", {spoken("me", 0, 1000), spoken("you", 4000, 5000)}, 0, 0, 0},
      {"end meets start: no overlap, no silence", {spoken("me", 0, 2000), spoken("you", 2000, 9000)}, 0, 0, 0},
      {"three at once count once", {spoken("me", 0, 10000), spoken("you", 1000, 3000), spoken("me", 2000, 4000)}, 0,
       3000, 0},
  };
  for (const Case& c : cases) {
    const SpeechStats s = speech_stats(kTwo, c.messages);
    EXPECT_EQ(s.interruption_count, c.interruptions) << c.name;
    EXPECT_EQ(s.overlap_ms, c.overlap_ms) << c.name;
    EXPECT_EQ(s.silence_count, c.silences) << c.name;
  }
}

TEST(SpeechStats, NoTalkTimeGivesZeroRatesAndShares) {
  RequestMessage bare = said("you", "words without times");
  RequestMessage backwards = spoken("me", 5000, 1000, "x");  // an end before its start lasts 0
  const SpeechStats s = speech_stats(kTwo, std::vector{bare, backwards});
  EXPECT_EQ(s.words_per_minute, 0u);
  // With total talk time 0, every rate and share reads 0.
  for (const SpeakerStats& p : s.participants) {
    EXPECT_EQ(p.talk_ms, 0u);
    EXPECT_EQ(p.talk_share_permille, 0u);
    EXPECT_EQ(p.words_per_minute, 0u);
  }
  // The bare message and the backwards one come from different speakers, so they still make two
  // turns.
  EXPECT_EQ(s.turn_count, 2u);
  EXPECT_EQ(s.mean_turn_ms, 0u);  // no end on the first turn, an end before the start on the second
}

}  // namespace
}  // namespace orvale::ingest
