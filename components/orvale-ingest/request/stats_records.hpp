/*
 * Plain records that nest into one `ConversationStats`. Thread and participant figures sit in each
 * period, pair figures sit both in each period and over the whole conversation, and beside them
 * are totals, month counts and speech figures. Every member starts at zero or empty. Comparison
 * uses defaulted `==`, so two blocks are equal only when every figure and every list entry match
 * in order.
 */
#pragma once
// The statistics block of one conversation of the analysis request: whole-conversation totals,
// speech figures of a recording, and the per-period measures of participants, pairs and threads.
// Every record lists its fields in the body's key order; an optional figure is left out of the body
// when absent, which is never the same as 0.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvale::ingest {

// ---- threads ----

struct ThreadStats {
  std::int64_t affection = 0;
  std::int64_t conflict = 0;
  std::int64_t conflict_ended_colder = 0;
  std::int64_t conflict_ended_warmer = 0;
  // Optional, unlike the counts beside it, so an absent median stays distinct from a median of 0
  // seconds.
  std::optional<std::int64_t> cool_off_median_seconds{};
  std::optional<std::int64_t> cool_off_stretch_permille{};
  std::int64_t count = 0;
  std::int64_t good_morning = 0;
  std::int64_t good_night = 0;
  std::optional<std::int64_t> median_duration_seconds{};
  std::optional<std::int64_t> median_messages{};
  // Integer only; the `_x100` suffix marks a figure held at a hundred times its value, so 2.5
  // would be 250.
  std::int64_t per_week_x100 = 0;
  std::int64_t play = 0;
  std::optional<std::int64_t> repair_median_seconds{};
  // Four six-hour buckets: a thread starting at local 13:00 counts in index 2.
  std::array<std::int64_t, 4> starts_by_part_of_day{};  // local hours 0-5, 6-11, 12-17, 18-23
  bool operator==(const ThreadStats&) const = default;
};

// One participant's thread figures, held in `ParticipantPeriod::threads`.
struct ParticipantThreadStats {
  std::optional<std::int64_t> bid_reply_median_seconds{};
  std::int64_t bids_unanswered = 0;
  std::int64_t closed = 0;
  std::optional<std::int64_t> in_thread_reply_median_seconds{};
  std::int64_t long_messages_replied = 0;
  std::optional<std::int64_t> open_gap_median_seconds{};
  std::int64_t opened = 0;
  std::int64_t pursuit_runs = 0;
  std::int64_t questions_unanswered = 0;
  std::int64_t repair_reach_outs = 0;
  // Thousandths, so 35% would be 350; absent is not the same as 0.
  std::optional<std::int64_t> short_reply_to_long_permille{};
  std::int64_t topic_follows = 0;
  std::int64_t topic_leads = 0;
  std::int64_t withdrawals = 0;
  bool operator==(const ParticipantThreadStats&) const = default;
};

// ---- one participant in one period ----

// Occurrences per 100,000 words.
struct RateFigures {
  // Every category counts in the same unit: 12 occurrences in 4,000 words would be 300.
  std::int64_t absolutist = 0, anger = 0, anxiety = 0, apology_repair = 0, big_words = 0, causation = 0,
               certainty = 0, differentiation = 0, discrepancy = 0, focus_future = 0, focus_past = 0,
               focus_present = 0, i = 0, insight = 0, motion = 0, negative_emotion = 0, netspeak = 0,
               positive_emotion = 0, sadness = 0, shehe = 0, swearing = 0, tentative = 0, they = 0, we = 0,
               you = 0;
  bool operator==(const RateFigures&) const = default;
};

struct FunctionWordFigures {
  std::int64_t adverbs = 0, articles = 0, auxiliary_verbs = 0, conjunctions = 0, impersonal_pronouns = 0,
               negations = 0, personal_pronouns = 0, prepositions = 0, quantifiers = 0;
  bool operator==(const FunctionWordFigures&) const = default;
};

struct PolitenessFigures {
  std::int64_t counterfactual_modal = 0, deference = 0, gratitude = 0, greeting = 0, indicative_modal = 0,
               indirect = 0, please = 0;
  bool operator==(const PolitenessFigures&) const = default;
};

// Integer figures; `_x100` fields are hundredths and `_permille` fields are thousandths.
struct ToneFigures {
  std::int64_t mean_x100 = 0;
  std::int64_t negative_permille = 0;
  std::int64_t positive_permille = 0;
  bool operator==(const ToneFigures&) const = default;
};

// One participant's figures within one `StatsPeriod`, matched to the participant by
// `participant_id`.
struct ParticipantPeriod {
  std::int64_t cdi_x100 = 0;
  std::int64_t double_text_permille = 0;
  std::int64_t emotion_variety_permille = 0;
  std::int64_t emotion_word_count = 0;
  std::int64_t emotion_word_types = 0;
  FunctionWordFigures function_words{};
  std::int64_t late_night_permille = 0;
  std::int64_t mean_message_words = 0;
  std::int64_t message_count = 0;
  std::int64_t message_share_permille = 0;
  std::string participant_id{};
  PolitenessFigures politeness{};
  std::int64_t question_permille = 0;
  RateFigures rates{};
  // Optional, so a participant with no measured reply leaves these out instead of reporting 0.
  std::optional<std::int64_t> reply_median_seconds{};
  std::optional<std::int64_t> reply_p90_seconds{};
  ParticipantThreadStats threads{};
  ToneFigures tone{};
  std::int64_t word_count = 0;
  bool operator==(const ParticipantPeriod&) const = default;
};

// ---- the user and one other participant ----

struct PairAffection {
  std::int64_t compliments = 0;
  std::int64_t emoji_mirror_permille = 0;
  std::int64_t first_affection_days = 0;
  std::int64_t good_morning = 0;
  std::int64_t good_night = 0;
  std::optional<std::int64_t> left_on_read{};
  std::int64_t love_you = 0;
  std::int64_t pet_names = 0;
  bool operator==(const PairAffection&) const = default;
};

// `self` and `other` hold the same affection counts, one for the user and one for the participant
// named by `participant_id`.
struct PairStats {
  std::int64_t active_hours_overlap_permille = 0;
  std::optional<std::int64_t> initiation_self_permille{};
  std::int64_t longest_silence_seconds = 0;
  std::optional<std::int64_t> lsm_permille{};
  PairAffection other{};
  std::string participant_id{};
  std::optional<std::int64_t> reply_asymmetry_seconds{};
  PairAffection self{};
  // Signed, so the difference can fall on either side.
  std::int64_t volume_difference = 0;
  bool operator==(const PairStats&) const = default;
};

// The pair over the whole conversation.
struct ConversationPairStats {
  // The optional figures are left out of the body when absent rather than written as 0.
  std::optional<std::int64_t> other_accommodation_permille{};
  std::string participant_id{};
  std::optional<std::int64_t> reply_p90_seconds{};
  std::optional<std::int64_t> self_accommodation_permille{};
  bool operator==(const ConversationPairStats&) const = default;
};

// ---- periods ----

struct StatsPeriod {
  // One entry per period; whether a period is a week or a month comes from
  // `ConversationStats::period_unit`.
  std::vector<PairStats> pairs{};
  std::vector<ParticipantPeriod> participants{};
  std::string start{};  // the local date of the week's Monday or the month's first day, "2024-03-04"
  ThreadStats threads{};
  bool operator==(const StatsPeriod&) const = default;
};

// Chooses whether each `StatsPeriod::start` is a week's Monday or a month's first day.
enum class PeriodUnit : std::uint8_t { week, month };

// ---- whole-conversation totals and speech ----

struct MonthCount {
  // Filled by `conversation_totals`, one entry per distinct month text that has a message.
  std::uint64_t message_count = 0;
  std::string month{};  // "2024-03", from the UTC text of `sent_at`
  bool operator==(const MonthCount&) const = default;
};

// Filled by `conversation_totals`, one per input participant in input order and with that
// participant's id; duplicate ids keep separate slots, and only the later one receives messages.
struct ParticipantStats {
  std::uint64_t attachment_message_count = 0;
  std::uint64_t character_count = 0;
  std::uint64_t message_count = 0;
  std::string participant_id{};
  std::uint64_t word_count = 0;
  bool operator==(const ParticipantStats&) const = default;
};

// Filled by `speech_stats`: `talk_ms` sums the speaker's utterance durations, and
// `talk_share_permille` is that sum times 1000 over all talk time.
struct SpeakerStats {
  std::uint64_t interruption_count = 0;
  std::uint64_t mean_turn_ms = 0;
  std::string participant_id{};
  std::uint64_t talk_ms = 0;
  std::uint64_t talk_share_permille = 0;
  std::uint64_t turn_count = 0;
  std::uint64_t words_per_minute = 0;
  bool operator==(const SpeakerStats&) const = default;
};

// `overlap_ms` sums the time with two or more utterances open, and `silence_count` counts gaps
// over 3000 ms with none open.
struct SpeechStats {
  std::uint64_t interruption_count = 0;
  std::uint64_t mean_turn_ms = 0;
  std::uint64_t overlap_ms = 0;
  std::vector<SpeakerStats> participants{};
  std::uint64_t silence_count = 0;
  std::uint64_t turn_count = 0;
  std::uint64_t words_per_minute = 0;
  bool operator==(const SpeechStats&) const = default;
};

// `conversation_totals` sets the counts, first and last times, months and participants; it leaves
// the heatmap, pairs, periods, speech, material word count and time zone at their defaults.
struct ConversationStats {
  std::vector<std::vector<std::uint64_t>> activity_heatmap{};  // [local weekday, Monday first][local hour]
  std::uint64_t attachment_message_count = 0;
  std::uint64_t character_count = 0;
  // Copied as text from the first and last message's `sent_at`; empty when there are no messages.
  std::string first_message_at{};
  std::string last_message_at{};
  std::optional<std::uint64_t> material_word_count{};
  std::uint64_t message_count = 0;
  // Ascending by month text.
  std::vector<MonthCount> messages_by_month{};
  std::vector<ConversationPairStats> pairs{};
  // The number of participants given, duplicate ids included.
  std::uint64_t participant_count = 0;
  std::vector<ParticipantStats> participants{};
  PeriodUnit period_unit = PeriodUnit::week;
  std::vector<StatsPeriod> periods{};
  std::optional<SpeechStats> speech{};
  std::uint64_t text_message_count = 0;
  std::string time_zone{};
  std::uint64_t word_count = 0;
  bool operator==(const ConversationStats&) const = default;
};

}  // namespace orvale::ingest
