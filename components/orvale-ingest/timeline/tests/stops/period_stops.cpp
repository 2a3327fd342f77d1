// The period statistics' broken invariants of the caller stop the program with a fixed message.
#include <gtest/gtest.h>

#include <vector>

#include "orvale-ingest/timeline/periods.hpp"

namespace orvale::ingest {
namespace {

// Every message comes from "me" with default scores, one score per message. Each case varies only
// the participants or the send times. The stats are thrown away because only the stop matters.
void run(std::vector<RequestParticipant> participants, std::vector<std::string> sent_at) {
  std::vector<RequestMessage> messages;
  for (std::string& at : sent_at) {
    RequestMessage m;
    m.sender_participant_id = "me";
    m.sent_at = std::move(at);
    messages.push_back(std::move(m));
  }
  const std::vector<MessageScores> scores(messages.size());
  ConversationStats stats;
  compute_periods(stats, SourceKind::sms, participants, messages, scores, TimeZone::utc(), "UTC");
}

TEST(PeriodStopsDeathTest, BrokenInvariantsOfTheCaller) {
  // These patterns have no caret, so each message only has to appear somewhere in the death
  // output. The three cases cover an unparsable send time, times out of order, and messages with
  // no participant.
  EXPECT_DEATH(run({{"me"}}, {"yesterday"}), "sent_at is a UtcSecond");
  EXPECT_DEATH(run({{"me"}}, {"2024-03-02T00:00:00Z", "2024-03-01T00:00:00Z"}), "request messages are in time order");
  EXPECT_DEATH(run({}, {"2024-03-01T00:00:00Z"}), "a conversation with messages has a participant");
}

}  // namespace
}  // namespace orvale::ingest
