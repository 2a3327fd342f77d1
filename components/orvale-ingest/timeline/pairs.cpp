/*
 * Measures the user, participant 0, against one other participant, using only the messages either
 * of them sent. compute_pair_stats first treats each change of sender between consecutive pair
 * messages under six hours apart as a reply, and takes a conversation-wide 90th percentile of
 * those gaps. A second walk fills one PairPeriodWork per period with each side's affection counts,
 * reply gaps, emoji mirroring, silences and left-on-read counts, and thread starts add
 * initiations. Each period's work is then joined with both sides' ParticipantTally records into a
 * PairStats.
 */
#include "orvale-ingest/timeline/pairs.hpp"

#include <array>
#include <cstdlib>
#include <unordered_set>
#include <utility>

#include "orvale-ingest/base/stop_program.hpp"
#include "orvale-ingest/timeline/percentile.hpp"

namespace orvale::ingest {
namespace {

using Reply = std::pair<std::size_t, std::size_t>;  // prompt, answer

// One side's counts within one period; a count goes to whoever sent the affectionate message or
// the answer of a reply.
struct PairHalf {
  std::vector<std::int64_t> reply_gaps;
  std::int64_t left_on_read = 0, prior_emoji = 0, mirrored = 0, love_you = 0, pet_names = 0, compliments = 0,
               good_morning = 0, good_night = 0, first_affection_days = 0;
};

struct PairPeriodWork {
  PairHalf self, other;
  std::int64_t initiations_self = 0, initiations_other = 0;
  std::int64_t longest_silence = 0;
};

// The chance that an answer uses a family when its prompt did, minus how often answers use it at
// all, averaged over the families the prompts used.
std::optional<std::int64_t> accommodation(std::span<const Reply> replies, std::span<const MessageScores> scores) {
  const auto n = static_cast<std::int64_t>(replies.size());
  // Per function-word family: replies whose prompt used it, replies where both prompt and answer
  // did, and answers that used it.
  std::array<std::int64_t, 9> prompted{}, both{}, answered{};
  for (const auto& [a, b] : replies) {
    for (std::size_t f = 0; f < 9; ++f) {
      const bool prompt_uses = scores[a].function_words[f] > 0;
      const bool answer_uses = scores[b].function_words[f] > 0;
      prompted[f] += prompt_uses;
      both[f] += prompt_uses && answer_uses;
      answered[f] += answer_uses;
    }
  }
  std::int64_t sum = 0;
  std::int64_t terms = 0;
  for (std::size_t f = 0; f < 9; ++f) {
    if (prompted[f] == 0) continue;
    // Per family in permille, truncated: 10 replies, 4 prompts using the family, 3 of their
    // answers using it and 5 answers using it overall give 3000/4 - 5000/10 = 750 - 500 = 250. n
    // is never zero here, since a counted prompt means at least one reply.
    sum += both[f] * 1000 / prompted[f] - answered[f] * 1000 / n;
    ++terms;
  }
  // No replies, or prompts that never used any family, give none rather than zero.
  if (terms == 0) return std::nullopt;
  return sum / terms;
}

bool shares_emoji(const MessageScores& a, const MessageScores& b) {
  for (const char32_t c : a.emoji) {
    if (b.emoji.contains(c)) return true;
  }
  return false;
}

// Mirroring is the share of emoji-bearing prompts whose answer shared an emoji, so 3 of 4 gives
// 750; without such prompts it is 0. left_on_read keeps its default when there is no conversation
// p90.
PairAffection affection_of(const PairHalf& h, bool with_p90) {
  PairAffection a;
  a.compliments = h.compliments;
  a.emoji_mirror_permille = h.prior_emoji == 0 ? 0 : h.mirrored * 1000 / h.prior_emoji;
  a.first_affection_days = h.first_affection_days;
  a.good_morning = h.good_morning;
  a.good_night = h.good_night;
  if (with_p90) a.left_on_read = h.left_on_read;
  a.love_you = h.love_you;
  a.pet_names = h.pet_names;
  return a;
}

}  // namespace

// compute_periods maps senders it does not know to index 0, so their messages count as the user's
// here.
std::vector<std::size_t> pair_message_indices(std::span<const std::size_t> senders, std::size_t other, std::size_t count) {
  std::vector<std::size_t> indices;
  for (std::size_t i = 0; i < count; ++i) {
    if (senders[i] == 0 || senders[i] == other) indices.push_back(i);
  }
  return indices;
}

// Each side's family count per 100,000 words, then 1000 minus their relative difference: 5000
// against 3000 gives 1000 - 2000*1000/8000 = 750. A family neither side uses scores 1000, and the
// sum is averaged over all nine.
std::optional<std::int64_t> language_style_matching(const ParticipantTally& user, const ParticipantTally& other) {
  if (user.words < 500 || other.words < 500) return std::nullopt;
  const auto uw = static_cast<std::int64_t>(user.words);
  const auto ow = static_cast<std::int64_t>(other.words);
  std::int64_t sum = 0;
  for (std::size_t f = 0; f < 9; ++f) {
    const std::int64_t u = static_cast<std::int64_t>(user.function_words[f]) * 100000 / uw;
    const std::int64_t o = static_cast<std::int64_t>(other.function_words[f]) * 100000 / ow;
    sum += u + o == 0 ? 1000 : 1000 - std::abs(u - o) * 1000 / (u + o);
  }
  return sum / 9;
}

PairResult compute_pair_stats(std::span<const RequestParticipant> participants, std::size_t other,
                              std::span<const ThreadSummary> threads, std::span<const std::int64_t> times,
                              std::span<const std::size_t> senders, std::span<const LocalStamp> stamps,
                              std::span<const MessageScores> scores, const PeriodTable<ParticipantTally>& tallies,
                              std::size_t period_count, bool replies_measured) {
  if (other == 0 || other >= participants.size() || other >= tallies.participants()) {
    stop_program("the other side of a pair is a participant after the user");
  }
  const auto period_of = [&](std::size_t i) {
    if (stamps[i].period < 0 || static_cast<std::uint64_t>(stamps[i].period) >= period_count) {
      stop_program("a message's local stamp lies within the periods and the day");
    }
    return static_cast<std::size_t>(stamps[i].period);
  };
  const std::vector<std::size_t> pair = pair_message_indices(senders, other, times.size());

  std::vector<std::int64_t> gaps;
  std::vector<Reply> self_replies;
  std::vector<Reply> other_replies;
  // Reserved whole, so a long conversation's lists are never copied while they grow.
  gaps.reserve(pair.size());
  self_replies.reserve(pair.size());
  other_replies.reserve(pair.size());
  // A reply is two consecutive pair messages from different senders less than six hours apart;
  // messages by third parties between them do not break it. The answer's sender picks the list, so
  // self_replies hold the user's answers.
  for (std::size_t k = 1; k < pair.size(); ++k) {
    const std::size_t a = pair[k - 1];
    const std::size_t b = pair[k];
    const std::int64_t gap = times[b] - times[a];
    if (gap > 21599 || senders[a] == senders[b]) continue;
    gaps.push_back(gap);
    (senders[b] == 0 ? self_replies : other_replies).emplace_back(a, b);
  }
  std::optional<std::int64_t> p90;
  // p90 spans the whole conversation and decides left-on-read below; without it no period reports
  // left_on_read.
  if (replies_measured && !gaps.empty()) p90 = percentile_nearest_rank(gaps, 90);

  std::vector<PairPeriodWork> work(period_count);
  // Thread starts come from the whole conversation; a thread started by a third participant counts
  // for neither side.
  for (const ThreadSummary& thread : threads) {
    const std::size_t s = senders[thread.start];
    if (s == 0) ++work[period_of(thread.start)].initiations_self;
    if (s == other) ++work[period_of(thread.start)].initiations_other;
  }

  // Keyed by local day number and shared across every period.
  std::unordered_set<std::int64_t> affection_days;
  for (std::size_t k = 0; k < pair.size(); ++k) {
    const std::size_t i = pair[k];
    const MessageScores& c = scores[i];
    PairPeriodWork& w = work[period_of(i)];
    PairHalf& h = senders[i] == 0 ? w.self : w.other;
    h.love_you += c.love_you;
    h.pet_names += c.pet_names;
    h.compliments += c.compliments;
    h.good_morning += c.good_morning;
    h.good_night += c.good_night;
    // Both sides compete for each day: the first affectionate message of the day claims it.
    if ((c.love_you || c.pet_names || c.compliments) && affection_days.insert(stamps[i].day).second) {
      ++h.first_affection_days;
    }
    if (k == 0) continue;
    const std::size_t a = pair[k - 1];
    const std::int64_t gap = times[i] - times[a];
    // Every gap counts as silence, including those between one sender's own messages and those
    // past six hours, and it lands in the period of the later message.
    w.longest_silence = std::max(w.longest_silence, gap);
    if (senders[a] == senders[i]) continue;
    // Before the reply limit: an answer however late still leaves the other on read.
    if (p90 && gap > *p90) ++h.left_on_read;
    if (gap > 21599) continue;
    h.reply_gaps.push_back(gap);
    // Mirroring is counted only for in-limit answers whose prompt carried emoji, and it is
    // credited to the answering side.
    if (!scores[a].emoji.empty()) {
      ++h.prior_emoji;
      h.mirrored += shares_emoji(scores[a], c);
    }
  }

  PairResult result;
  // other_replies are the other's answers to the user, so this measures how the other adapts to
  // the user.
  result.conversation.other_accommodation_permille = accommodation(other_replies, scores);
  result.conversation.participant_id = participants[other].participant_id;
  result.conversation.reply_p90_seconds = p90;
  result.conversation.self_accommodation_permille = accommodation(self_replies, scores);
  result.periods.resize(period_count);
  // A side absent from a period reads as an empty tally: no messages, no active hours and too few
  // words for style matching.
  static const ParticipantTally kNone;
  for (std::size_t t = 0; t < period_count; ++t) {
    const ParticipantTally* found_u = tallies.find(0, t);
    const ParticipantTally* found_o = tallies.find(other, t);
    const ParticipantTally& u = found_u ? *found_u : kNone;
    const ParticipantTally& o = found_o ? *found_o : kNone;
    if (u.messages == 0 && o.messages == 0) continue;
    const PairPeriodWork& w = work[t];
    PairStats s;
    std::int64_t shared = 0, joined = 0;
    for (std::size_t h = 0; h < 24; ++h) {
      shared += u.active_hours[h] && o.active_hours[h];
      joined += u.active_hours[h] || o.active_hours[h];
    }
    // Shared active hours over the hours either side was active: 6 shared of 12 in total gives
    // 600.
    s.active_hours_overlap_permille = joined == 0 ? 0 : shared * 1000 / joined;
    const std::int64_t started = w.initiations_self + w.initiations_other;
    if (started > 0) s.initiation_self_permille = w.initiations_self * 1000 / started;
    s.lsm_permille = language_style_matching(u, o);
    s.longest_silence_seconds = w.longest_silence;
    // The user's median answer gap minus the other's, so a positive value means the user answers
    // more slowly; both sides need a reply in the period.
    if (replies_measured && !w.self.reply_gaps.empty() && !w.other.reply_gaps.empty()) {
      s.reply_asymmetry_seconds =
          percentile_nearest_rank(w.self.reply_gaps, 50) - percentile_nearest_rank(w.other.reply_gaps, 50);
    }
    s.volume_difference = static_cast<std::int64_t>(u.messages) - static_cast<std::int64_t>(o.messages);
    s.participant_id = participants[other].participant_id;
    s.self = affection_of(w.self, p90.has_value());
    s.other = affection_of(w.other, p90.has_value());
    result.periods[t] = std::move(s);
  }
  return result;
}

}  // namespace orvale::ingest
