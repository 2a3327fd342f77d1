/*
 * Splits a conversation into threads at silences, summarizes each thread, and turns the summaries
 * into per-period measures for the conversation and for each participant. split_threads scores
 * gaps with start_score, which uses topic_continuity, and then calls summarize_thread on each
 * range. measure_threads takes those summaries with the same parallel per-message arrays of times,
 * senders, stamps and scores. It first gathers in-thread reply-gap medians, then walks the threads
 * once to fill a ThreadTally per period and a ParticipantThreadTally per participant and period.
 * Finally it turns those tallies into stats blocks.
 */
#include "orvale-ingest/timeline/threads.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_set>

#include "orvale-ingest/base/stop_program.hpp"
#include "orvale-ingest/timeline/percentile.hpp"

namespace orvale::ingest {
namespace {

// Gives -1, 0 or +1.
constexpr std::int64_t sign(std::int64_t v) { return (v > 0) - (v < 0); }

// How strongly a silence of `gap` seconds before message i marks a new thread; 50 or more starts
// one.
std::int64_t start_score(std::size_t i, std::int64_t gap, std::span<const std::int64_t> times,
                         std::span<const std::size_t> senders, std::span<const MessageScores> scores) {
  // The fixed part by length of silence: for example, 5000 s gives 6 and 30000 s gives 25.
  std::int64_t score = gap >= 21600 ? 25 : gap >= 10800 ? 15 : gap >= 3600 ? 6 : 0;

  // The silence against the recent pace: 12 for every doubling of the usual gap that it reaches.
  std::int64_t base = 600;
  // The usual gap is the nearest-rank median of up to 15 gaps just before message i, counting from
  // the gap between messages 0 and 1. Before message 2 there is no earlier gap, so 600 s stands.
  if (i >= 2) {
    std::array<std::int64_t, 15> before{};
    std::size_t count = 0;
    for (std::size_t k = i >= 16 ? i - 15 : 1; k < i; ++k) before[count++] = times[k] - times[k - 1];
    base = percentile_nearest_rank(std::span(before).first(count), 50);
  }
  base = std::clamp<std::int64_t>(base, 300, 3600);
  std::int64_t doublings = 0;
  while ((base << (doublings + 1)) <= gap) ++doublings;
  score += 12 * doublings;

  // i is at least 1 here because split_threads starts at 1. A short closing before the gap and a
  // fresh opening push toward a new thread. A question still pending in the previous message pulls
  // back, and so does a quick exchange between two senders just before. Topic continuity adds or
  // removes 10.
  const MessageScores& previous = scores[i - 1];
  const MessageScores& current = scores[i];
  if (previous.closing && previous.words < 9) score += 25;
  if (current.opening && !previous.opening) score += 20;
  if (current.question && gap >= 1800) score += 10;
  if (previous.question) score -= 30;
  if (i >= 2 && senders[i - 1] != senders[i - 2] && times[i - 1] - times[i - 2] < 300) score -= 10;
  return score + 10 * topic_continuity(i, scores);
}

// True when any of the three affection flags is set.
bool affectionate(const MessageScores& s) { return s.love_you || s.pet_names || s.compliments; }

}  // namespace

std::vector<ThreadSummary> split_threads(bool real_times, std::span<const std::int64_t> times,
                                         std::span<const std::size_t> senders, std::span<const MessageScores> scores) {
  const std::size_t n = times.size();
  if (n == 0) stop_program("threads are split in a conversation with messages");
  // The first thread always starts at message 0. Gaps under 900 s never split and gaps of a day or
  // more always do; between the two, start_score decides. Without real times no start is added.
  std::vector<std::size_t> starts = {0};
  if (real_times) {
    for (std::size_t i = 1; i < n; ++i) {
      const std::int64_t gap = times[i] - times[i - 1];
      if (gap >= 86400 || (gap >= 900 && start_score(i, gap, times, senders, scores) >= 50)) starts.push_back(i);
    }
  }
  std::vector<ThreadSummary> threads;
  threads.reserve(starts.size());
  for (std::size_t r = 0; r < starts.size(); ++r) {
    // Each thread runs up to the next start, and the last one runs to n, so the threads cover each
    // message exactly once.
    threads.push_back(summarize_thread(starts[r], r + 1 < starts.size() ? starts[r + 1] : n, senders, scores));
  }
  return threads;
}

std::int64_t topic_continuity(std::size_t i, std::span<const MessageScores> scores) {
  const std::size_t n = scores.size();
  if (i >= n) return 0;
  // The before set is the union of up to three messages' sets: each is probed in turn.
  const std::size_t first = i >= 3 ? i - 3 : 0;
  bool before_words = false;
  for (std::size_t k = first; k < i; ++k) before_words = before_words || !scores[k].topic_words.empty();
  bool after_words = false;
  // Only messages i and i+1 are probed. One shared word returns -1 at once, even when other words
  // are new. 1 needs words on both sides and none shared.
  for (std::size_t k = i; k < std::min(i + 2, n); ++k) {
    for (const std::string& w : scores[k].topic_words) {
      for (std::size_t b = first; b < i; ++b) {
        if (scores[b].topic_words.contains(w)) return -1;
      }
      after_words = true;
    }
  }
  return before_words && after_words ? 1 : 0;
}

ThreadSummary summarize_thread(std::size_t start, std::size_t end, std::span<const std::size_t> senders,
                               std::span<const MessageScores> scores) {
  ThreadSummary t;
  t.start = start;
  t.end = end;
  std::optional<std::size_t> negative_sender;
  bool two_negative_senders = false;
  std::uint64_t negativity = 0;
  std::uint64_t affectionate_messages = 0;
  std::uint64_t playful_messages = 0;
  std::vector<std::int64_t> tones;
  for (std::size_t i = start; i < end; ++i) {
    const MessageScores& s = scores[i];
    // answered and first_reply are set by the first message whose sender differs from the
    // opener's.
    if (!t.answered && senders[i] != senders[start]) {
      t.answered = true;
      t.first_reply = i;
    }
    // A message counts as negative if it has any negative or swearing word or a negative tone. The
    // first such message fixes negative_sender, and any later one from another sender sets
    // two_negative_senders.
    if (s.negative_and_swearing > 0 || s.tone_x100 < 0) {
      if (!negative_sender) negative_sender = senders[i];
      two_negative_senders = two_negative_senders || *negative_sender != senders[i];
    }
    negativity += s.negative_and_swearing;
    affectionate_messages += affectionate(s);
    playful_messages += s.play;
    if (s.text_message) tones.push_back(s.tone_x100);
  }
  const std::uint64_t count = end - start;
  // Conflict needs at least three negative-or-swearing words and negativity from two senders.
  // Affection and play need at least a third of the messages, for example 3 of 9, since 9 >= 9.
  t.conflict = negativity >= 3 && two_negative_senders;
  t.affection = 3 * affectionate_messages >= count;
  t.play = 3 * playful_messages >= count;
  if (tones.size() >= 2) {
    // Only text messages give tones. k is at most half the tones, so the first and last windows
    // never overlap. For example, five tones give k = 2, and the first two are compared with the
    // last two.
    const std::size_t k = std::min<std::size_t>(tones.size() / 2, 3);
    std::int64_t first = 0;
    std::int64_t last = 0;
    for (std::size_t q = 0; q < k; ++q) {
      first += tones[q];
      last += tones[tones.size() - 1 - q];
    }
    t.tone_trend = sign(last - first);
  }
  // The conversation's first thread is never topic_new.
  t.topic_new = start > 0 && topic_continuity(start, scores) == 1;
  t.good_morning = scores[start].good_morning;
  // Needs start < end, which every thread from split_threads has.
  t.good_night = scores[start].good_night || scores[end - 1].good_night;
  return t;
}

namespace {

// Per-period totals over the threads that start in the period. starts is indexed by hour/6: 0 for
// hours 0 to 5, up to 3 for hours 18 to 23.
struct ThreadTally {
  std::vector<std::int64_t> thread_messages, durations, repair_gaps, cool_offs, stretches;
  std::int64_t count = 0, good_morning = 0, good_night = 0, affection = 0, play = 0, conflict = 0,
               ended_warmer = 0, ended_colder = 0;
  std::array<std::int64_t, 4> starts{};
};

// Counts and gap lists for one participant in one period.
struct ParticipantThreadTally {
  std::vector<std::int64_t> bid_reply_gaps, open_gaps, in_thread_reply_gaps;
  std::int64_t opened = 0, closed = 0, bids_unanswered = 0, questions_unanswered = 0, topic_leads = 0,
               topic_follows = 0, long_messages_replied = 0, short_replies = 0, pursuit_runs = 0, withdrawals = 0,
               repair_reach_outs = 0;
};

// Integer per-mille, truncated: 2 of 3 gives 666. A zero whole gives none.
std::optional<std::int64_t> divided_permille(std::int64_t part, std::int64_t whole) {
  if (whole == 0) return std::nullopt;
  return part * 1000 / whole;
}

ThreadStats period_block(const ThreadTally& t, std::int64_t days) {
  ThreadStats s;
  s.affection = t.affection;
  s.conflict = t.conflict;
  s.conflict_ended_colder = t.ended_colder;
  s.conflict_ended_warmer = t.ended_warmer;
  s.cool_off_median_seconds = median_or_none(t.cool_offs);
  s.cool_off_stretch_permille = median_or_none(t.stretches);
  s.count = t.count;
  s.good_morning = t.good_morning;
  s.good_night = t.good_night;
  s.median_duration_seconds = median_or_none(t.durations);
  s.median_messages = median_or_none(t.thread_messages);
  // Threads per week in hundredths: 3 threads over 14 days give 150. A period of zero days gives
  // 0.
  s.per_week_x100 = days == 0 ? 0 : t.count * 700 / days;
  s.play = t.play;
  s.repair_median_seconds = median_or_none(t.repair_gaps);
  s.starts_by_part_of_day = t.starts;
  return s;
}

ParticipantThreadStats participant_block(const ParticipantThreadTally& p) {
  ParticipantThreadStats s;
  s.bid_reply_median_seconds = median_or_none(p.bid_reply_gaps);
  s.bids_unanswered = p.bids_unanswered;
  s.closed = p.closed;
  s.in_thread_reply_median_seconds = median_or_none(p.in_thread_reply_gaps);
  s.long_messages_replied = p.long_messages_replied;
  s.open_gap_median_seconds = median_or_none(p.open_gaps);
  s.opened = p.opened;
  s.pursuit_runs = p.pursuit_runs;
  s.questions_unanswered = p.questions_unanswered;
  s.repair_reach_outs = p.repair_reach_outs;
  // The share of this participant's replied long messages that got a reply of three words or
  // fewer.
  s.short_reply_to_long_permille = divided_permille(p.short_replies, p.long_messages_replied);
  s.topic_follows = p.topic_follows;
  s.topic_leads = p.topic_leads;
  s.withdrawals = p.withdrawals;
  return s;
}

}  // namespace

ThreadMeasures measure_threads(std::span<const ThreadSummary> threads, std::span<const std::int64_t> times,
                               std::span<const std::size_t> senders, std::span<const LocalStamp> stamps,
                               std::span<const MessageScores> scores, std::size_t participants,
                               std::span<const std::int64_t> period_days, bool replies_measured) {
  const std::size_t p = period_days.size();
  // Each use checks the stamp and stops the program when the period lies outside period_days or
  // the hour is not 0 to 23. This keeps hour/6 within starts.
  const auto period_of = [&](std::size_t i) {
    const LocalStamp& s = stamps[i];
    if (s.period < 0 || static_cast<std::uint64_t>(s.period) >= p || s.hour < 0 || s.hour > 23) {
      stop_program("a message's local stamp lies within the periods and the day");
    }
    return static_cast<std::uint64_t>(s.period);
  };
  // Checked up front so indexing participant_gaps and tallies by sender stays in range.
  for (std::size_t i = 0; i < senders.size(); ++i) {
    if (senders[i] >= participants) stop_program("a message's sender is a participant");
  }
  std::vector<ThreadTally> periods(p);
  PeriodTable<ParticipantThreadTally> tallies(participants);
  // The tally of message i's sender in message i's period.
  const auto tally = [&](std::size_t i) -> ParticipantThreadTally& { return tallies.at(senders[i], period_of(i)); };

  // Reply gaps inside threads: of the conversation, of each participant and of each thread.
  std::vector<std::int64_t> conversation_gaps;
  conversation_gaps.reserve(times.size());  // never copied while it grows
  std::vector<std::vector<std::int64_t>> participant_gaps(participants);
  std::vector<std::optional<std::int64_t>> thread_medians(threads.size());
  std::vector<bool> thread_has_gaps(threads.size(), false);
  {
    std::vector<std::int64_t> thread_gaps;
    for (std::size_t r = 0; r < threads.size(); ++r) {
      thread_gaps.clear();
      // Only a change of sender counts as a reply. The gap is credited to the replier, both in the
      // participant lists and in the in-thread reply tally.
      for (std::size_t i = threads[r].start; i + 1 < threads[r].end; ++i) {
        if (senders[i] == senders[i + 1]) continue;
        const std::int64_t gap = times[i + 1] - times[i];
        conversation_gaps.push_back(gap);
        participant_gaps[senders[i + 1]].push_back(gap);
        thread_gaps.push_back(gap);
        if (replies_measured) tally(i + 1).in_thread_reply_gaps.push_back(gap);
      }
      // A thread with no sender change has no median. thread_has_gaps marks which threads have
      // one, so the cool-off walk can dereference it.
      thread_medians[r] = median_or_none(thread_gaps);
      thread_has_gaps[r] = !thread_gaps.empty();
    }
  }
  const std::optional<std::int64_t> conversation_median = median_or_none(conversation_gaps);
  std::vector<std::optional<std::int64_t>> participant_medians;
  participant_medians.reserve(participants);
  for (const auto& gaps : participant_gaps) participant_medians.push_back(median_or_none(gaps));

  // The gaps of a thread that a conflict's walk passes; few threads are walked, so they are listed again.
  const auto thread_gap_list = [&](std::size_t r) {
    std::vector<std::int64_t> gaps;
    for (std::size_t i = threads[r].start; i + 1 < threads[r].end; ++i) {
      if (senders[i] != senders[i + 1]) gaps.push_back(times[i + 1] - times[i]);
    }
    return gaps;
  };

  // Reused across threads and cleared before each topic-new walk.
  std::unordered_set<std::size_t> followers;
  for (std::size_t r = 0; r < threads.size(); ++r) {
    const ThreadSummary& thread = threads[r];
    const std::size_t a = thread.start;
    const std::size_t z = thread.end - 1;
    // A thread belongs to the period of its first message, even when it runs into later periods.
    ThreadTally& t = periods[period_of(a)];
    ++t.count;
    t.thread_messages.push_back(static_cast<std::int64_t>(thread.end - thread.start));
    t.durations.push_back(times[z] - times[a]);
    ++t.starts[static_cast<std::size_t>(stamps[a].hour / 6)];
    t.good_morning += thread.good_morning;
    t.good_night += thread.good_night;
    t.affection += thread.affection;
    t.play += thread.play;

    // Closing is credited to the sender of the thread's last message.
    ++tally(z).closed;

    ParticipantThreadTally& opener = tally(a);
    ++opener.opened;
    if (!thread.answered) {
      ++opener.bids_unanswered;
    } else if (replies_measured) {
      opener.bid_reply_gaps.push_back(times[thread.first_reply] - times[a]);
    }
    // The open gap is the silence before the thread's first message; the conversation's first
    // message has none.
    if (replies_measured && a > 0) opener.open_gaps.push_back(times[a] - times[a - 1]);

    if (thread.topic_new) {
      ++opener.topic_leads;
      followers.clear();
      for (std::size_t i = a + 1; i <= z; ++i) {
        // Each other participant counts once per topic-new thread, in the period of their first
        // message in it.
        if (senders[i] != senders[a] && followers.insert(senders[i]).second) ++tally(i).topic_follows;
      }
    }

    // Questions that ended the thread: its last message and the same sender's messages just before.
    if (scores[z].question) ++tally(z).questions_unanswered;
    // If a thread ends A, B?, B, B?, both of B's questions count; A's message stops the walk.
    for (std::size_t i = z; i > a && senders[i - 1] == senders[z]; --i) {
      if (scores[i - 1].question) ++tally(i - 1).questions_unanswered;
    }

    for (std::size_t i = a; i < z; ++i) {
      // A long message has more than 19 words and is followed directly by another sender within
      // the thread.
      if (scores[i].words <= 19 || senders[i + 1] == senders[i]) continue;
      ParticipantThreadTally& writer = tally(i);
      ++writer.long_messages_replied;
      if (scores[i + 1].text_message && scores[i + 1].words <= 3) ++writer.short_replies;
    }

    if (replies_measured) {
      // Walks runs of consecutive messages from one sender. A run of three or more messages
      // spanning at least 20 minutes is a pursuit when nobody answers before the thread ends, or
      // when the answer is late. Late means more than twice the replier's median reply gap: with a
      // median of 120, an answer after 300 s is late. A replier with no median is late after any
      // positive gap.
      for (std::size_t u = a; u <= z;) {
        std::size_t v = u + 1;
        while (v <= z && senders[v] == senders[u]) ++v;
        if (v - u >= 3 && times[v - 1] - times[u] >= 1200) {
          const bool unanswered = v == thread.end;
          bool late = false;
          if (!unanswered) {
            const std::optional<std::int64_t>& usual = participant_medians[senders[v]];
            late = times[v] - times[v - 1] > (usual ? 2 * *usual : 0);
          }
          // The pursuit goes to the run's first message's sender and period, and the withdrawal to
          // the replier's.
          if (unanswered || late) ++tally(u).pursuit_runs;
          if (late) ++tally(v).withdrawals;
        }
        u = v;
      }
    }

    if (!thread.conflict) continue;
    ++t.conflict;
    t.ended_warmer += thread.tone_trend == 1;
    t.ended_colder += thread.tone_trend == -1;
    // The last thread has no following thread, so it has no repair gap and no reach-out.
    if (r + 1 == threads.size()) continue;
    const std::size_t b = threads[r + 1].start;
    if (replies_measured) t.repair_gaps.push_back(times[b] - times[z]);
    // The reach-out goes to whoever opens the next thread, and is counted even when reply timing
    // is not measured.
    ++tally(b).repair_reach_outs;
    if (!replies_measured || !conversation_median) continue;
    const std::int64_t usual = *conversation_median;
    std::vector<std::int64_t> collected;
    // The walk covers the following threads up to the next conflict and skips those without
    // replies. The first one whose median reply gap is at or below the conversation median ends
    // the cool-off, which records the time from the conflict's end to that thread's start. The
    // slower threads passed on the way pool their gaps.
    for (std::size_t q = r + 1; q < threads.size() && !threads[q].conflict; ++q) {
      if (!thread_has_gaps[q]) continue;
      if (*thread_medians[q] <= usual) {
        t.cool_offs.push_back(times[threads[q].start] - times[z]);
        break;
      }
      const std::vector<std::int64_t> gaps = thread_gap_list(q);
      collected.insert(collected.end(), gaps.begin(), gaps.end());
    }
    // The pooled median in per-mille of the usual gap: 180 against 60 gives 3000. It is recorded
    // even when the walk found no cool-off.
    if (!collected.empty()) t.stretches.push_back(usual == 0 ? 0 : percentile_nearest_rank(collected, 50) * 1000 / usual);
  }

  // Period blocks are built in period order with their day counts. The participant table is filled
  // from each participant's row of tallies.
  ThreadMeasures measures{{}, PeriodTable<ParticipantThreadStats>(participants)};
  measures.periods.reserve(p);
  for (std::size_t k = 0; k < p; ++k) measures.periods.push_back(period_block(periods[k], period_days[k]));
  for (std::size_t j = 0; j < participants; ++j) {
    for (const auto& [period, tally_of_period] : tallies.row(j)) {
      measures.participants.at(j, period) = participant_block(tally_of_period);
    }
  }
  return measures;
}

}  // namespace orvale::ingest
