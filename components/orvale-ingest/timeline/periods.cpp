/*
 * Splits a time-ordered conversation into weeks when it spans at most 90 days, or months
 * otherwise, and computes each period's statistics. compute_periods resolves every message's UTC
 * time, sender index and local stamp, fixes the period range and labels, fills the weekday-by-hour
 * heatmap, and sums one ParticipantTally per sender and period into a PeriodTable. Those tallies
 * and the thread splitter's measures then become the StatsPeriod records through
 * assemble_period_records. In conversations of at most twelve participants, each participant after
 * the user also gets pair statistics for the conversation and for each period. Times, senders,
 * stamps, scores and tallies are built once and shared by the participant, thread and pair passes.
 */
#include "orvale-ingest/timeline/periods.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "orvale-ingest/base/stop_program.hpp"
#include "orvale-ingest/time/calendar.hpp"
#include "orvale-ingest/time/export_time.hpp"
#include "orvale-ingest/timeline/lexicon.hpp"
#include "orvale-ingest/timeline/pairs.hpp"
#include "orvale-ingest/timeline/percentile.hpp"
#include "orvale-ingest/timeline/threads.hpp"

namespace orvale::ingest {
namespace {

constexpr std::int64_t kDay = 86400;
// 90 days of 86,400 seconds or less between the first and the last message: weeks.
constexpr std::int64_t kMonthsFrom = 7776001;
// Above this many participants no pair statistics are made, though stats.pairs is still cleared.
constexpr std::size_t kMostParticipantsWithPairs = 12;

// The record's members in the order of the tallies' counts.
constexpr std::array<std::int64_t RateFigures::*, 25> kRateMembers = {
    &RateFigures::i,           &RateFigures::we,          &RateFigures::you,           &RateFigures::negative_emotion,
    &RateFigures::positive_emotion, &RateFigures::anger, &RateFigures::anxiety,       &RateFigures::sadness,
    &RateFigures::certainty,   &RateFigures::tentative,   &RateFigures::absolutist,    &RateFigures::swearing,
    &RateFigures::apology_repair, &RateFigures::shehe,    &RateFigures::they,          &RateFigures::insight,
    &RateFigures::causation,   &RateFigures::discrepancy, &RateFigures::differentiation, &RateFigures::motion,
    &RateFigures::focus_past,  &RateFigures::focus_present, &RateFigures::focus_future, &RateFigures::netspeak,
    &RateFigures::big_words};
constexpr std::array<std::int64_t FunctionWordFigures::*, 9> kFunctionWordMembers = {
    &FunctionWordFigures::personal_pronouns, &FunctionWordFigures::impersonal_pronouns,
    &FunctionWordFigures::articles,          &FunctionWordFigures::prepositions,
    &FunctionWordFigures::auxiliary_verbs,   &FunctionWordFigures::adverbs,
    &FunctionWordFigures::conjunctions,      &FunctionWordFigures::negations,
    &FunctionWordFigures::quantifiers};
constexpr std::array<std::int64_t PolitenessFigures::*, 7> kPolitenessMembers = {
    &PolitenessFigures::gratitude, &PolitenessFigures::deference,           &PolitenessFigures::greeting,
    &PolitenessFigures::please,    &PolitenessFigures::indirect,            &PolitenessFigures::counterfactual_modal,
    &PolitenessFigures::indicative_modal};
// The asserts catch a count mismatch with the measure names but not a reordering; big_words is the
// one member beyond kRateMeasures.
static_assert(kRateMembers.size() == kRateMeasures.size() + 1);
static_assert(kFunctionWordMembers.size() == kFunctionWordMeasures.size());
static_assert(kPolitenessMembers.size() == kPolitenessMeasures.size());

// Each count per 100,000 words, truncated: 12 in 4,000 words gives 300. With no words every member
// is 0.
template <class Record, std::size_t N>
void fill_rates(Record& record, const std::array<std::int64_t Record::*, N>& members,
                const std::array<std::uint64_t, N>& counts, std::int64_t words) {
  for (std::size_t k = 0; k < N; ++k) {
    record.*members[k] = words == 0 ? 0 : static_cast<std::int64_t>(counts[k]) * 100000 / words;
  }
}

// Linear search of the nine names; an unknown name stops the program rather than reading a wrong
// slot.
std::size_t function_word_slot(std::string_view name) {
  for (std::size_t k = 0; k < kFunctionWordMeasures.size(); ++k) {
    if (kFunctionWordMeasures[k] == name) return k;
  }
  stop_program("the function-word families are fixed");
}

// Categorical against dynamic language, in hundredths; the quantifiers take no part.
std::int64_t categorical_dynamic_index(const std::array<std::uint64_t, 9>& counts, std::int64_t words) {
  // Each family is a percentage of words in hundredths, so 70 articles in 1,000 words add 700 to
  // the base of 3000.
  if (words == 0) return 0;
  const auto a = [&](std::string_view family) {
    return static_cast<std::int64_t>(counts[function_word_slot(family)]) * 10000 / words;
  };
  return 3000 + a("articles") + a("prepositions") - a("personal_pronouns") - a("impersonal_pronouns") -
         a("auxiliary_verbs") - a("conjunctions") - a("adverbs") - a("negations");
}

struct CivilDate {
  std::int64_t year;
  std::int64_t month;  // 1 to 12
};

CivilDate civil_date(std::int64_t day) {
  const CivilTime t = civil_from_seconds(day * kDay);
  return {t.year, static_cast<std::int64_t>(t.month)};
}

// Consecutive months differ by one across year ends: December 1970 is 1970*12+11 = 23651 and
// January 1971 is 23652.
std::int64_t month_key(std::int64_t day) {
  const CivilDate d = civil_date(day);
  return d.year * 12 + d.month - 1;
}

// The day number of the first day of a month key.
std::int64_t first_day_of_month(std::int64_t key) {
  // floor_div keeps the month within 1 to 12 for negative keys as well; 23652 gives year 1971,
  // month 1.
  const std::int64_t year = floor_div(key, 12);
  const CivilTime t{.year = static_cast<std::int32_t>(year), .month = static_cast<unsigned>(key - year * 12 + 1)};
  const std::optional<std::int64_t> seconds = seconds_from_civil(t);
  if (!seconds) stop_program("a local date lies within the calendar");
  return *seconds / kDay;
}

}  // namespace

// Recordings and documents carry no reply timing, so their reply medians, percentiles and
// asymmetries are left out.
bool replies_measured(SourceKind source) noexcept {
  return source != SourceKind::recording && source != SourceKind::document;
}

// Relies on the declaration order of SourceKind: every kind up to sms has real times.
bool real_times(SourceKind source) noexcept { return source <= SourceKind::sms; }

LocalStamp local_stamp(UtcSecond at, const TimeZone& zone) {
  // The offset is the zone's offset at that instant, so each message follows the clock rules in
  // force when it was sent.
  const std::int64_t local = at + zone.offset_at(at);
  LocalStamp stamp;
  // floor_div keeps days before 1970 right, with the hour in 0 to 23; day -1 gives weekday -1+3 =
  // 2, a Wednesday.
  stamp.day = floor_div(local, kDay);
  stamp.hour = (local - stamp.day * kDay) / 3600;
  stamp.weekday = stamp.day + 3 - floor_div(stamp.day + 3, 7) * 7;  // 1970-01-01 was a Thursday
  return stamp;
}

std::string day_label(std::int64_t day) {
  std::string text = format_utc_seconds(day * kDay);
  // Cuts the time of day from the formatted midnight, leaving only the date.
  text.resize(text.size() - std::string_view("T00:00:00Z").size());
  return text;
}

// Length in days of each period. A month's length is the gap between its first day and the next
// month's first day, so a leap-year February gives 29. In week mode first_key is a day number and
// every period is 7.
std::vector<std::int64_t> period_days(bool weeks, std::int64_t first_key, std::size_t count) {
  std::vector<std::int64_t> days;
  days.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::int64_t key = first_key + static_cast<std::int64_t>(i);
    days.push_back(weeks ? 7 : first_day_of_month(key + 1) - first_day_of_month(key));
  }
  return days;
}

ParticipantPeriod participant_period(const std::string& participant_id, const ParticipantTally& tally,
                                     std::uint64_t period_messages, bool replies_measured,
                                     ParticipantThreadStats threads) {
  const auto words = static_cast<std::int64_t>(tally.words);
  const auto messages = static_cast<std::int64_t>(tally.messages);
  // Records exist only for participants who sent something, and this check also keeps every
  // per-message division below from dividing by zero.
  if (messages == 0) stop_program("a participant's period record has a message");
  const auto per_message = [&](std::uint64_t count) { return static_cast<std::int64_t>(count) * 1000 / messages; };
  ParticipantPeriod p;
  p.cdi_x100 = categorical_dynamic_index(tally.function_words, words);
  p.double_text_permille = per_message(tally.double_texts);
  p.emotion_word_count = static_cast<std::int64_t>(tally.emotion_words.size());
  // Distinct emotion words over all uses: 3 distinct among 12 gives 250.
  p.emotion_word_types = static_cast<std::int64_t>(
      std::unordered_set<std::string_view>(tally.emotion_words.begin(), tally.emotion_words.end()).size());
  p.emotion_variety_permille = p.emotion_word_count == 0 ? 0 : p.emotion_word_types * 1000 / p.emotion_word_count;
  fill_rates(p.function_words, kFunctionWordMembers, tally.function_words, words);
  p.late_night_permille = per_message(tally.late_night);
  p.mean_message_words = words / messages;
  p.message_count = messages;
  // The participant's share of everyone's messages in the period, in permille.
  p.message_share_permille = period_messages == 0 ? 0 : messages * 1000 / static_cast<std::int64_t>(period_messages);
  p.participant_id = participant_id;
  fill_rates(p.politeness, kPolitenessMembers, tally.politeness, words);
  p.question_permille = per_message(tally.questions);
  fill_rates(p.rates, kRateMembers, tally.rates, words);
  // The median is the lower middle gap. Both figures stay none for recordings and documents, and
  // for anyone who never answered.
  if (replies_measured && !tally.reply_gaps.empty()) {
    p.reply_median_seconds = percentile_nearest_rank(tally.reply_gaps, 50);
    p.reply_p90_seconds = percentile_nearest_rank(tally.reply_gaps, 90);
  }
  p.threads = std::move(threads);
  // Tone counts only text messages; with none, the tone figures keep their defaults.
  if (const auto tone_messages = static_cast<std::int64_t>(tally.tone_messages); tone_messages > 0) {
    p.tone.mean_x100 = tally.tone_sum_x100 / tone_messages;
    p.tone.negative_permille = static_cast<std::int64_t>(tally.tone_negative) * 1000 / tone_messages;
    p.tone.positive_permille = static_cast<std::int64_t>(tally.tone_positive) * 1000 / tone_messages;
  }
  p.word_count = words;
  return p;
}

// One record per participant who wrote in period k, in participant order. Thread stats are moved
// out of thread_blocks, so each period must be assembled only once.
std::vector<ParticipantPeriod> period_participants(std::size_t k, std::span<const RequestParticipant> participants,
                                                   const PeriodTable<ParticipantTally>& tallies,
                                                   std::span<const std::uint64_t> period_messages,
                                                   bool replies_measured,
                                                   PeriodTable<ParticipantThreadStats>& thread_blocks) {
  std::vector<ParticipantPeriod> records;
  for (std::size_t j = 0; j < participants.size(); ++j) {
    const ParticipantTally* tally = tallies.find(j, k);
    if (!tally || tally->messages == 0) continue;
    ParticipantThreadStats* threads = thread_blocks.find(j, k);
    records.push_back(participant_period(participants[j].participant_id, *tally, period_messages[k], replies_measured,
                                         threads ? std::move(*threads) : ParticipantThreadStats{}));
  }
  return records;
}

// labels, threads and period_messages hold one entry per period, and each StatsPeriod takes the
// same position.
std::vector<StatsPeriod> assemble_period_records(std::span<const std::string> labels,
                                                 std::span<const ThreadStats> threads,
                                                 std::span<const RequestParticipant> participants,
                                                 const PeriodTable<ParticipantTally>& tallies,
                                                 std::span<const std::uint64_t> period_messages,
                                                 bool replies_measured,
                                                 PeriodTable<ParticipantThreadStats>& thread_blocks) {
  std::vector<StatsPeriod> periods;
  periods.reserve(labels.size());
  for (std::size_t k = 0; k < labels.size(); ++k) {
    StatsPeriod& period = periods.emplace_back();
    period.participants = period_participants(k, participants, tallies, period_messages, replies_measured, thread_blocks);
    period.start = labels[k];
    period.threads = threads[k];
  }
  return periods;
}

void compute_periods(ConversationStats& stats, SourceKind source, std::span<const RequestParticipant> participants,
                     std::span<const RequestMessage> messages, const TimeZone& zone, std::string_view zone_name) {
  // Without messages nothing is scored and stats are left as they were.
  if (messages.empty()) return;
  const std::vector<MessageScores> scores = score_messages(messages);
  compute_periods(stats, source, participants, messages, scores, zone, zone_name);
}

void compute_periods(ConversationStats& stats, SourceKind source, std::span<const RequestParticipant> participants,
                     std::span<const RequestMessage> messages, std::span<const MessageScores> scores,
                     const TimeZone& zone, std::string_view zone_name) {
  const std::size_t n = messages.size();
  const std::size_t m = participants.size();
  if (n == 0) return;
  if (m == 0) stop_program("a conversation with messages has a participant");
  if (scores.size() != n) stop_program("every message has its scores");

  // A repeated participant id maps to its last index; a sender not listed falls to index 0, the
  // user, below.
  std::unordered_map<std::string_view, std::size_t> index_of;
  index_of.reserve(m);
  for (std::size_t j = 0; j < m; ++j) index_of[participants[j].participant_id] = j;

  std::vector<std::int64_t> times;
  std::vector<std::size_t> senders;
  std::vector<LocalStamp> stamps;
  times.reserve(n);
  senders.reserve(n);
  stamps.reserve(n);
  for (const RequestMessage& message : messages) {
    const std::optional<UtcSecond> at = parse_export_time(message.sent_at);
    if (!at) stop_program("sent_at is a UtcSecond");
    // Equal times are allowed; a message earlier than the one before it stops the program.
    if (!times.empty() && *at < times.back()) stop_program("request messages are in time order");
    times.push_back(*at);
    const auto found = index_of.find(message.sender_participant_id);
    senders.push_back(found == index_of.end() ? 0 : found->second);
    stamps.push_back(local_stamp(*at, zone));
  }
  const bool measured = replies_measured(source);

  // Exactly 90 days is 7,776,000 seconds, below kMonthsFrom, so such a conversation is still
  // counted in weeks.
  const bool weeks = times.back() - times.front() < kMonthsFrom;
  // A week key is the day number of the local Monday that starts the week; a month key is the
  // month number.
  const auto key_of = [&](const LocalStamp& s) { return weeks ? s.day - s.weekday : month_key(s.day); };
  // The first and last messages' periods, unless a zone that turns its clocks back across midnight
  // puts a later message on an earlier local day (or an earlier one on a later day): the range then
  // stretches to hold every message.
  std::int64_t first_key = key_of(stamps.front());
  std::int64_t last_key = key_of(stamps.back());
  for (const LocalStamp& s : stamps) {
    first_key = std::min(first_key, key_of(s));
    last_key = std::max(last_key, key_of(s));
  }
  // Week keys step by 7: Mondays on days 100 and 114 give three periods.
  const auto p = static_cast<std::size_t>(weeks ? (last_key - first_key) / 7 + 1 : last_key - first_key + 1);
  std::vector<std::string> labels;
  labels.reserve(p);
  for (std::size_t k = 0; k < p; ++k) {
    const auto step = static_cast<std::int64_t>(k);
    labels.push_back(day_label(weeks ? first_key + 7 * step : first_day_of_month(first_key + step)));
  }
  // From here on, every stamp's period indexes labels, period_messages and the tallies.
  for (LocalStamp& s : stamps) s.period = weeks ? (key_of(s) - first_key) / 7 : key_of(s) - first_key;

  stats.period_unit = weeks ? PeriodUnit::week : PeriodUnit::month;
  stats.time_zone = std::string(zone_name);
  // Seven weekday rows, Monday first, by 24 hours; messages dated only to the day are left out
  // since their hour says nothing.
  stats.activity_heatmap.assign(7, std::vector<std::uint64_t>(24, 0));
  for (std::size_t i = 0; i < n; ++i) {
    if (messages[i].at_precision == DatePrecision::day) continue;
    ++stats.activity_heatmap[static_cast<std::size_t>(stamps[i].weekday)][static_cast<std::size_t>(stamps[i].hour)];
  }

  PeriodTable<ParticipantTally> tallies(m);
  // Messages per period across all senders, the base of each message share.
  std::vector<std::uint64_t> period_messages(p, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const MessageScores& c = scores[i];
    const auto k = static_cast<std::size_t>(stamps[i].period);
    const auto hour = static_cast<std::size_t>(stamps[i].hour);
    ++period_messages[k];
    ParticipantTally& t = tallies.at(senders[i], k);
    ++t.messages;
    t.words += c.words;
    for (std::size_t r = 0; r < t.rates.size(); ++r) t.rates[r] += c.rates[r];
    for (std::size_t r = 0; r < t.function_words.size(); ++r) t.function_words[r] += c.function_words[r];
    for (std::size_t r = 0; r < t.politeness.size(); ++r) t.politeness[r] += c.politeness[r];
    t.active_hours[hour] = true;
    t.questions += c.question;
    // Late night means local hours 0 to 4.
    t.late_night += hour < 5;
    t.emotion_words.insert(t.emotion_words.end(), c.emotion_words.begin(), c.emotion_words.end());
    if (c.text_message) {
      ++t.tone_messages;
      t.tone_sum_x100 += c.tone_x100;
      t.tone_positive += c.tone_x100 > 0;
      t.tone_negative += c.tone_x100 < 0;
    }
    if (i == 0) continue;
    // A reply belongs to the replier and to the period of the reply.
    const std::int64_t gap = times[i] - times[i - 1];
    // Unlike pair replies, any change of sender counts here, whoever sent the previous message.
    if (gap <= 21599 && senders[i] != senders[i - 1]) t.reply_gaps.push_back(gap);
    // A double text is the same sender writing again after at least 20 minutes.
    if (gap >= 1200 && senders[i] == senders[i - 1]) ++t.double_texts;
  }

  const std::vector<std::int64_t> lengths = period_days(weeks, first_key, p);
  // Threads are split over the whole conversation and shared by the thread measures and every
  // pair.
  const std::vector<ThreadSummary> threads = split_threads(real_times(source), times, senders, scores);
  ThreadMeasures thread_measures = measure_threads(threads, times, senders, stamps, scores, m, lengths, measured);

  // The entries of thread_measures.participants are moved out during assembly.
  stats.periods = assemble_period_records(labels, thread_measures.periods, participants, tallies, period_messages,
                                          measured, thread_measures.participants);

  stats.pairs.clear();
  if (m > kMostParticipantsWithPairs) return;
  for (std::size_t j = 1; j < m; ++j) {
    // Each participant after the user is paired with the user. The conversation record goes to
    // stats.pairs, and each period's record, where present, goes to that period.
    PairResult pair = compute_pair_stats(participants, j, threads, times, senders, stamps, scores, tallies, p, measured);
    stats.pairs.push_back(std::move(pair.conversation));
    for (std::size_t k = 0; k < p; ++k) {
      if (pair.periods[k]) stats.periods[k].pairs.push_back(std::move(*pair.periods[k]));
    }
  }
}

}  // namespace orvale::ingest
