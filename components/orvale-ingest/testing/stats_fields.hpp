/*
 * Registers the JSON shape of each request-statistics record with the codec: a RecordDef
 * specialisation per struct holds a constexpr std::tuple of field entries, each pairing a member
 * pointer with its key and, for some, flags, while VocabDef gives the words of PeriodUnit and
 * FixedIntsCodec writes the part-of-day counts. Every table lists its keys in ascending byte
 * order, with "_" sorting before lower-case letters ("message_count" before "messages_by_month",
 * "period_unit" before "periods"). A key added out of that place breaks the order the tables keep.
 * kOptional is the only flag value any table passes.
 */
#pragma once
// JSON field tables of the request statistics, for tests and the developer tool only, until the
// request body's own writers exist: keys in the body's order, absent figures left out.
#include <array>
#include <cstdint>
#include <tuple>

#include "orvale-ingest/json/codec.hpp"
#include "orvale-ingest/request/stats_records.hpp"

namespace orvale::ingest::json {

// The codec's vocabulary for PeriodUnit: an array of two std::string_view words, its element type
// and length deduced from the initialiser.
template <> struct VocabDef<PeriodUnit> {
  static constexpr std::array names{std::string_view("week"), std::string_view("month")};
};

// A fixed-length list of integers; written only.
template <std::size_t N> struct FixedIntsCodec {
  using value_type = std::array<std::int64_t, N>;
  // Writes v as a JSON array holding all N entries in index order, zeros included, so the output
  // length never varies: for N = 4 and {3, 0, 7, 1} it gives four integers. Each entry is
  // announced with element() before signed_integer() writes it, and begin_array and end_array
  // bracket the loop.
  static void write(Writer& w, const value_type& v) {
    w.begin_array();
    for (const std::int64_t e : v) {
      w.element();
      w.signed_integer(e);
    }
    w.end_array();
  }
};

// Both flag bits ORed together, so a field given kOptional carries each of them; a field written
// without a second argument passes neither here.
inline constexpr unsigned kOptional = kDefaulted | kOmitDefault;

// ThreadStats has 15 keys, five of them optional: the two cool-off figures,
// median_duration_seconds, median_messages and repair_median_seconds. "conflict" sorts before
// "conflict_ended_colder" because it is a prefix of it.
template <> struct RecordDef<ThreadStats> {
  // Each table carries the struct's name as a string constant beside its fields.
  static constexpr std::string_view expecting = "struct ThreadStats";
  // starts_by_part_of_day is the only field in these tables given its own codec,
  // FixedIntsCodec<4>, whose value_type is std::array<std::int64_t, 4>, so the member must have
  // that type; every other field names no codec.
  static constexpr auto fields = std::tuple{
      field<&ThreadStats::affection>("affection"),
      field<&ThreadStats::conflict>("conflict"),
      field<&ThreadStats::conflict_ended_colder>("conflict_ended_colder"),
      field<&ThreadStats::conflict_ended_warmer>("conflict_ended_warmer"),
      field<&ThreadStats::cool_off_median_seconds>("cool_off_median_seconds", kOptional),
      field<&ThreadStats::cool_off_stretch_permille>("cool_off_stretch_permille", kOptional),
      field<&ThreadStats::count>("count"),
      field<&ThreadStats::good_morning>("good_morning"),
      field<&ThreadStats::good_night>("good_night"),
      field<&ThreadStats::median_duration_seconds>("median_duration_seconds", kOptional),
      field<&ThreadStats::median_messages>("median_messages", kOptional),
      field<&ThreadStats::per_week_x100>("per_week_x100"),
      field<&ThreadStats::play>("play"),
      field<&ThreadStats::repair_median_seconds>("repair_median_seconds", kOptional),
      field<&ThreadStats::starts_by_part_of_day, FixedIntsCodec<4>>("starts_by_part_of_day"),
  };
};

// Fourteen keys, four optional: the three medians (bid reply, in-thread reply, open gap) and
// short_reply_to_long_permille; counts such as opened, closed and withdrawals carry no flag.
template <> struct RecordDef<ParticipantThreadStats> {
  static constexpr std::string_view expecting = "struct ParticipantThreadStats";
  static constexpr auto fields = std::tuple{
      field<&ParticipantThreadStats::bid_reply_median_seconds>("bid_reply_median_seconds", kOptional),
      field<&ParticipantThreadStats::bids_unanswered>("bids_unanswered"),
      field<&ParticipantThreadStats::closed>("closed"),
      field<&ParticipantThreadStats::in_thread_reply_median_seconds>("in_thread_reply_median_seconds", kOptional),
      field<&ParticipantThreadStats::long_messages_replied>("long_messages_replied"),
      field<&ParticipantThreadStats::open_gap_median_seconds>("open_gap_median_seconds", kOptional),
      field<&ParticipantThreadStats::opened>("opened"),
      field<&ParticipantThreadStats::pursuit_runs>("pursuit_runs"),
      field<&ParticipantThreadStats::questions_unanswered>("questions_unanswered"),
      field<&ParticipantThreadStats::repair_reach_outs>("repair_reach_outs"),
      field<&ParticipantThreadStats::short_reply_to_long_permille>("short_reply_to_long_permille", kOptional),
      field<&ParticipantThreadStats::topic_follows>("topic_follows"),
      field<&ParticipantThreadStats::topic_leads>("topic_leads"),
      field<&ParticipantThreadStats::withdrawals>("withdrawals"),
  };
};

// All 25 rate keys carry no flag, so this table has no optional member; the one-letter key "i"
// sorts before "insight" because it is a prefix of it.
template <> struct RecordDef<RateFigures> {
  static constexpr std::string_view expecting = "struct RateFigures";
  static constexpr auto fields = std::tuple{
      field<&RateFigures::absolutist>("absolutist"),
      field<&RateFigures::anger>("anger"),
      field<&RateFigures::anxiety>("anxiety"),
      field<&RateFigures::apology_repair>("apology_repair"),
      field<&RateFigures::big_words>("big_words"),
      field<&RateFigures::causation>("causation"),
      field<&RateFigures::certainty>("certainty"),
      field<&RateFigures::differentiation>("differentiation"),
      field<&RateFigures::discrepancy>("discrepancy"),
      field<&RateFigures::focus_future>("focus_future"),
      field<&RateFigures::focus_past>("focus_past"),
      field<&RateFigures::focus_present>("focus_present"),
      field<&RateFigures::i>("i"),
      field<&RateFigures::insight>("insight"),
      field<&RateFigures::motion>("motion"),
      field<&RateFigures::negative_emotion>("negative_emotion"),
      field<&RateFigures::netspeak>("netspeak"),
      field<&RateFigures::positive_emotion>("positive_emotion"),
      field<&RateFigures::sadness>("sadness"),
      field<&RateFigures::shehe>("shehe"),
      field<&RateFigures::swearing>("swearing"),
      field<&RateFigures::tentative>("tentative"),
      field<&RateFigures::they>("they"),
      field<&RateFigures::we>("we"),
      field<&RateFigures::you>("you"),
  };
};

// Nine function-word keys, none of them flagged.
template <> struct RecordDef<FunctionWordFigures> {
  static constexpr std::string_view expecting = "struct FunctionWordFigures";
  static constexpr auto fields = std::tuple{
      field<&FunctionWordFigures::adverbs>("adverbs"),
      field<&FunctionWordFigures::articles>("articles"),
      field<&FunctionWordFigures::auxiliary_verbs>("auxiliary_verbs"),
      field<&FunctionWordFigures::conjunctions>("conjunctions"),
      field<&FunctionWordFigures::impersonal_pronouns>("impersonal_pronouns"),
      field<&FunctionWordFigures::negations>("negations"),
      field<&FunctionWordFigures::personal_pronouns>("personal_pronouns"),
      field<&FunctionWordFigures::prepositions>("prepositions"),
      field<&FunctionWordFigures::quantifiers>("quantifiers"),
  };
};

// Seven keys, none flagged; "indicative_modal" precedes "indirect" because "c" sorts before "r".
template <> struct RecordDef<PolitenessFigures> {
  static constexpr std::string_view expecting = "struct PolitenessFigures";
  static constexpr auto fields = std::tuple{
      field<&PolitenessFigures::counterfactual_modal>("counterfactual_modal"),
      field<&PolitenessFigures::deference>("deference"),
      field<&PolitenessFigures::gratitude>("gratitude"),
      field<&PolitenessFigures::greeting>("greeting"),
      field<&PolitenessFigures::indicative_modal>("indicative_modal"),
      field<&PolitenessFigures::indirect>("indirect"),
      field<&PolitenessFigures::please>("please"),
  };
};

// Three keys, none flagged.
template <> struct RecordDef<ToneFigures> {
  static constexpr std::string_view expecting = "struct ToneFigures";
  static constexpr auto fields = std::tuple{
      field<&ToneFigures::mean_x100>("mean_x100"),
      field<&ToneFigures::negative_permille>("negative_permille"),
      field<&ToneFigures::positive_permille>("positive_permille"),
  };
};

// Nineteen keys, of which only reply_median_seconds and reply_p90_seconds carry kOptional;
// function_words, politeness, rates, threads and tone name no codec here.
template <> struct RecordDef<ParticipantPeriod> {
  static constexpr std::string_view expecting = "struct ParticipantPeriod";
  static constexpr auto fields = std::tuple{
      field<&ParticipantPeriod::cdi_x100>("cdi_x100"),
      field<&ParticipantPeriod::double_text_permille>("double_text_permille"),
      field<&ParticipantPeriod::emotion_variety_permille>("emotion_variety_permille"),
      field<&ParticipantPeriod::emotion_word_count>("emotion_word_count"),
      field<&ParticipantPeriod::emotion_word_types>("emotion_word_types"),
      field<&ParticipantPeriod::function_words>("function_words"),
      field<&ParticipantPeriod::late_night_permille>("late_night_permille"),
      field<&ParticipantPeriod::mean_message_words>("mean_message_words"),
      field<&ParticipantPeriod::message_count>("message_count"),
      field<&ParticipantPeriod::message_share_permille>("message_share_permille"),
      field<&ParticipantPeriod::participant_id>("participant_id"),
      field<&ParticipantPeriod::politeness>("politeness"),
      field<&ParticipantPeriod::question_permille>("question_permille"),
      field<&ParticipantPeriod::rates>("rates"),
      field<&ParticipantPeriod::reply_median_seconds>("reply_median_seconds", kOptional),
      field<&ParticipantPeriod::reply_p90_seconds>("reply_p90_seconds", kOptional),
      field<&ParticipantPeriod::threads>("threads"),
      field<&ParticipantPeriod::tone>("tone"),
      field<&ParticipantPeriod::word_count>("word_count"),
  };
};

// Eight keys; left_on_read is the only one flagged.
template <> struct RecordDef<PairAffection> {
  static constexpr std::string_view expecting = "struct PairAffection";
  static constexpr auto fields = std::tuple{
      field<&PairAffection::compliments>("compliments"),
      field<&PairAffection::emoji_mirror_permille>("emoji_mirror_permille"),
      field<&PairAffection::first_affection_days>("first_affection_days"),
      field<&PairAffection::good_morning>("good_morning"),
      field<&PairAffection::good_night>("good_night"),
      field<&PairAffection::left_on_read>("left_on_read", kOptional),
      field<&PairAffection::love_you>("love_you"),
      field<&PairAffection::pet_names>("pet_names"),
  };
};

// Nine keys, three optional: initiation_self_permille, lsm_permille and reply_asymmetry_seconds;
// participant_id, self and other carry no flag.
template <> struct RecordDef<PairStats> {
  static constexpr std::string_view expecting = "struct PairStats";
  static constexpr auto fields = std::tuple{
      field<&PairStats::active_hours_overlap_permille>("active_hours_overlap_permille"),
      field<&PairStats::initiation_self_permille>("initiation_self_permille", kOptional),
      field<&PairStats::longest_silence_seconds>("longest_silence_seconds"),
      field<&PairStats::lsm_permille>("lsm_permille", kOptional),
      field<&PairStats::other>("other"),
      field<&PairStats::participant_id>("participant_id"),
      field<&PairStats::reply_asymmetry_seconds>("reply_asymmetry_seconds", kOptional),
      field<&PairStats::self>("self"),
      field<&PairStats::volume_difference>("volume_difference"),
  };
};

// Four keys, every one optional except participant_id.
template <> struct RecordDef<ConversationPairStats> {
  static constexpr std::string_view expecting = "struct ConversationPairStats";
  static constexpr auto fields = std::tuple{
      field<&ConversationPairStats::other_accommodation_permille>("other_accommodation_permille", kOptional),
      field<&ConversationPairStats::participant_id>("participant_id"),
      field<&ConversationPairStats::reply_p90_seconds>("reply_p90_seconds", kOptional),
      field<&ConversationPairStats::self_accommodation_permille>("self_accommodation_permille", kOptional),
  };
};

// Four keys, none flagged; "pairs" sorts before "participants" because "i" comes before "r".
template <> struct RecordDef<StatsPeriod> {
  static constexpr std::string_view expecting = "struct StatsPeriod";
  static constexpr auto fields = std::tuple{
      field<&StatsPeriod::pairs>("pairs"),
      field<&StatsPeriod::participants>("participants"),
      field<&StatsPeriod::start>("start"),
      field<&StatsPeriod::threads>("threads"),
  };
};

// Two keys, none flagged; "message_count" comes before "month".
template <> struct RecordDef<MonthCount> {
  static constexpr std::string_view expecting = "struct MonthCount";
  static constexpr auto fields = std::tuple{
      field<&MonthCount::message_count>("message_count"),
      field<&MonthCount::month>("month"),
  };
};

// Five keys, none flagged.
template <> struct RecordDef<ParticipantStats> {
  static constexpr std::string_view expecting = "struct ParticipantStats";
  static constexpr auto fields = std::tuple{
      field<&ParticipantStats::attachment_message_count>("attachment_message_count"),
      field<&ParticipantStats::character_count>("character_count"),
      field<&ParticipantStats::message_count>("message_count"),
      field<&ParticipantStats::participant_id>("participant_id"),
      field<&ParticipantStats::word_count>("word_count"),
  };
};

// Seven keys, none flagged; four of them (interruption_count, mean_turn_ms, turn_count,
// words_per_minute) are also keys of SpeechStats.
template <> struct RecordDef<SpeakerStats> {
  static constexpr std::string_view expecting = "struct SpeakerStats";
  static constexpr auto fields = std::tuple{
      field<&SpeakerStats::interruption_count>("interruption_count"),
      field<&SpeakerStats::mean_turn_ms>("mean_turn_ms"),
      field<&SpeakerStats::participant_id>("participant_id"),
      field<&SpeakerStats::talk_ms>("talk_ms"),
      field<&SpeakerStats::talk_share_permille>("talk_share_permille"),
      field<&SpeakerStats::turn_count>("turn_count"),
      field<&SpeakerStats::words_per_minute>("words_per_minute"),
  };
};

// Seven keys, none flagged.
template <> struct RecordDef<SpeechStats> {
  static constexpr std::string_view expecting = "struct SpeechStats";
  static constexpr auto fields = std::tuple{
      field<&SpeechStats::interruption_count>("interruption_count"),
      field<&SpeechStats::mean_turn_ms>("mean_turn_ms"),
      field<&SpeechStats::overlap_ms>("overlap_ms"),
      field<&SpeechStats::participants>("participants"),
      field<&SpeechStats::silence_count>("silence_count"),
      field<&SpeechStats::turn_count>("turn_count"),
      field<&SpeechStats::words_per_minute>("words_per_minute"),
  };
};

// Seventeen keys, two optional: material_word_count and speech; every other key, pairs,
// participants and periods among them, carries no flag.
template <> struct RecordDef<ConversationStats> {
  static constexpr std::string_view expecting = "struct ConversationStats";
  static constexpr auto fields = std::tuple{
      field<&ConversationStats::activity_heatmap>("activity_heatmap"),
      field<&ConversationStats::attachment_message_count>("attachment_message_count"),
      field<&ConversationStats::character_count>("character_count"),
      field<&ConversationStats::first_message_at>("first_message_at"),
      field<&ConversationStats::last_message_at>("last_message_at"),
      field<&ConversationStats::material_word_count>("material_word_count", kOptional),
      field<&ConversationStats::message_count>("message_count"),
      field<&ConversationStats::messages_by_month>("messages_by_month"),
      field<&ConversationStats::pairs>("pairs"),
      field<&ConversationStats::participant_count>("participant_count"),
      field<&ConversationStats::participants>("participants"),
      field<&ConversationStats::period_unit>("period_unit"),
      field<&ConversationStats::periods>("periods"),
      field<&ConversationStats::speech>("speech", kOptional),
      field<&ConversationStats::text_message_count>("text_message_count"),
      field<&ConversationStats::time_zone>("time_zone"),
      field<&ConversationStats::word_count>("word_count"),
  };
};

}  // namespace orvale::ingest::json
