/*
 * Declares the request context the user fills in, as one top-level record plus one record per
 * one-to-one contact, and ties each closed vocabulary to its JSON names. Every enum's value is the
 * index of its name in VocabDef<E>::names, so enumerator order and name order must move together.
 * The DefaultCodec and RecordDef specialisations hand these types to the JSON codec, mapping each
 * listed key to a member. The validators declared here apply the limits the types cannot express,
 * such as ages, country codes and list sizes.
 */
#pragma once
// What the user states about the people and the relationship behind a request, with the closed
// vocabularies of the request and their one JSON name each.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "orvale-ingest/json/codec.hpp"

namespace orvale::ingest {

// The analysis chosen for the request; context_is_valid lets the other person's birth details
// through only for spiritual, and the user's also for portrait.
enum class AnalysisType : std::uint8_t { narcissism, personality, emotional_regulation, relationship, spiritual, portrait };
// friend is a C++ keyword, so the enumerator is friend_; its JSON name at position 3 is "friend".
enum class RelationshipKind : std::uint8_t { partner, dating, ex, friend_, family, colleague, business, other, unspecified };
// Not the type of the context's relationship_stages lists, which hold RelationshipPhase values
// from a different, longer table.
enum class RelationshipStage : std::uint8_t {
  early_dating, exclusive, committed, living_together, engaged_or_married, separated, on_and_off
};
enum class Gender : std::uint8_t { woman, man, non_binary, another };
enum class ShareInMessages : std::uint8_t { most, about_half, a_little };
// The values are positions in the name tables below; the names are the only meaning they carry.
enum class RelationshipPhase : std::uint8_t {};
// With no enumerators, any uint8_t value can be stored; context_is_valid relies on each value
// being below 68, the size of the role table.
enum class RelationshipRole : std::uint8_t {};
// Likewise up to 130 names, still within the uint8_t range.
enum class RelationshipPattern : std::uint8_t {};

// A stated birth; its format rules are applied by birth_details_are_valid, not by the type.
struct BirthDetails {
  std::string date;  // "YYYY-MM-DD"
  // When present, "HH:MM" in 24-hour form, from 00:00 to 23:59.
  std::optional<std::string> time;
  // When present, 1 to 64 bytes of any text.
  std::optional<std::string> time_zone;
  // Memberwise equality, as for the two records below.
  bool operator==(const BirthDetails&) const = default;
};

// The statements about one other person, tied to one conversation. It has the other-person and
// list members of AnalysisContext and none of the user's, and context_is_valid checks it through
// such a copy.
struct ContactContext {
  // Position in the request's assembled conversations; contacts_are_valid requires it to be in
  // range, unique among contacts and pointing at a one-to-one conversation.
  std::uint64_t conversation_index = 0;
  // 0 to 120 when present; the uint8_t type alone caps it at 255.
  std::optional<std::uint8_t> other_age;
  std::optional<BirthDetails> other_birth;
  // Two ASCII capital letters when present.
  std::optional<std::string> other_country;
  std::optional<Gender> other_gender;
  // These lists hold no repeats and at most 47 patterns, 61 roles and 25 stages.
  std::vector<RelationshipPattern> relationship_patterns;
  std::vector<RelationshipRole> relationship_roles;
  std::vector<RelationshipPhase> relationship_stages;
  std::optional<ShareInMessages> share_in_messages;
  bool operator==(const ContactContext&) const = default;
};

// Declaration order is key order: the body writes the members as declared.
struct AnalysisContext {
  // Per-conversation statements, at most ten; context_is_valid ignores this member, and
  // contacts_are_valid checks it.
  std::vector<ContactContext> contacts;
  // Same limits as the matching ContactContext members.
  std::optional<std::uint8_t> other_age;
  // Allowed only for a spiritual analysis, here and in a contact.
  std::optional<BirthDetails> other_birth;
  std::optional<std::string> other_country;
  std::optional<Gender> other_gender;
  std::vector<RelationshipPattern> relationship_patterns;
  std::vector<RelationshipRole> relationship_roles;
  std::vector<RelationshipPhase> relationship_stages;
  // 13 to 120 when present.
  std::optional<std::uint8_t> self_age;
  // Allowed only for spiritual and portrait analyses.
  std::optional<BirthDetails> self_birth;
  std::optional<std::string> self_country;
  std::optional<Gender> self_gender;
  std::optional<ShareInMessages> share_in_messages;
  // Defaulted equality also compares contacts element by element.
  bool operator==(const AnalysisContext&) const = default;
};

// True when the date, time and time zone meet the formats noted on BirthDetails.
bool birth_details_are_valid(const BirthDetails& birth);
// Checks every member except contacts; birth details are accepted only for the analysis types
// noted above.
bool context_is_valid(const AnalysisContext& context, AnalysisType type);
// `other_participants[i]` is how many participants of the request's i-th assembled conversation are
// not the user; a contact may only name a one-to-one conversation.
bool contacts_are_valid(const AnalysisContext& context, AnalysisType type, std::span<const std::size_t> other_participants);

}  // namespace orvale::ingest

namespace orvale::ingest::json {

using namespace std::string_view_literals;

// Each name sits at its enumerator's value, from narcissism at 0 to portrait at 5.
template <> struct VocabDef<AnalysisType> {
  static constexpr std::array names{"narcissism"sv,   "personality"sv, "emotional_regulation"sv,
                                    "relationship"sv, "spiritual"sv,   "portrait"sv};
};
// Nine names for nine enumerators, with unspecified last at 8.
template <> struct VocabDef<RelationshipKind> {
  static constexpr std::array names{"partner"sv,   "dating"sv,   "ex"sv,    "friend"sv,     "family"sv,
                                    "colleague"sv, "business"sv, "other"sv, "unspecified"sv};
};
// Same order as RelationshipStage; "exclusive", "living_together", "separated" and "on_and_off"
// also appear in the phase table, as different values of another type.
template <> struct VocabDef<RelationshipStage> {
  static constexpr std::array names{"early_dating"sv,       "exclusive"sv, "committed"sv, "living_together"sv,
                                    "engaged_or_married"sv, "separated"sv, "on_and_off"sv};
};
template <> struct VocabDef<Gender> {
  static constexpr std::array names{"woman"sv, "man"sv, "non_binary"sv, "another"sv};
};
template <> struct VocabDef<ShareInMessages> {
  static constexpr std::array names{"most"sv, "about_half"sv, "a_little"sv};
};
// The names behind RelationshipPhase, positions 0 to 18; "exclusive" here is 3, unrelated to
// RelationshipStage::exclusive at 1.
template <> struct VocabDef<RelationshipPhase> {
  static constexpr std::array names{
      "getting_to_know_each_other"sv, "not_defined"sv,     "not_exclusive"sv,  "exclusive"sv,      "long_term"sv,
      "moving_in"sv,                  "living_together"sv, "engaged"sv,        "married"sv,        "figuring_out_future"sv,
      "couples_therapy"sv,            "on_and_off"sv,      "taking_a_break"sv, "reconciliation"sv, "breaking_up"sv,
      "separated"sv,                  "divorcing"sv,       "divorced"sv,       "recently_ended"sv};
};
// Role names 0 to 67; "partner" through "colleague" repeat the first six RelationshipKind names,
// but the two enums are separate types.
template <> struct VocabDef<RelationshipRole> {
  static constexpr std::array names{
      "partner"sv,          "dating"sv,          "ex"sv,
      "friend"sv,           "family"sv,          "colleague"sv,
      "spouse"sv,           "fiance"sv,          "civil_partner"sv,
      "talking_stage"sv,    "casual_dating"sv,   "situationship"sv,
      "friends_with_benefits"sv, "romantic_interest"sv, "secret_relationship"sv,
      "ex_spouse"sv,        "separated_partner"sv, "ex_fling"sv,
      "best_friend"sv,      "close_friend"sv,    "new_friend"sv,
      "childhood_friend"sv, "school_friend"sv,   "work_friend"sv,
      "online_friend"sv,    "friend_of_friend"sv, "former_friend"sv,
      "parent"sv,           "child"sv,           "sibling"sv,
      "grandparent"sv,      "grandchild"sv,      "step_parent"sv,
      "step_child"sv,       "step_sibling"sv,    "aunt_uncle"sv,
      "niece_nephew"sv,     "cousin"sv,          "in_law"sv,
      "guardian"sv,         "extended_family"sv, "estranged_family"sv,
      "manager"sv,          "employee"sv,        "coworker"sv,
      "business_partner"sv, "client"sv,          "contractor"sv,
      "professional_contact"sv, "former_colleague"sv, "former_manager"sv,
      "former_employee"sv,  "acquaintance"sv,    "housemate"sv,
      "former_housemate"sv, "neighbour"sv,       "landlord_tenant"sv,
      "classmate"sv,        "former_classmate"sv, "teammate"sv,
      "community_member"sv, "mentor"sv,          "mentee"sv,
      "coach"sv,            "therapist"sv,       "caregiver"sv,
      "co_parent"sv,        "other"sv};
};
// Pattern names 0 to 129; "living_together" also names a phase, which is a separate value in a
// separate type.
template <> struct VocabDef<RelationshipPattern> {
  static constexpr std::array names{
      "monogamous"sv, "open_relationship"sv, "polyamorous"sv, "setup_not_agreed"sv, "raising_children"sv,
      "co_parenting"sv, "blended_family"sv, "trying_for_a_baby"sv, "new_baby"sv, "shared_finances"sv,
      "caregiving"sv, "expecting_a_baby"sv, "planning_a_wedding"sv, "living_with_family"sv,
      "custody_arrangements"sv, "family_tension"sv, "working_together"sv, "studying_together"sv,
      "building_something_together"sv, "same_team"sv, "different_teams"sv, "working_remotely"sv,
      "work_stress"sv, "new_connection"sv, "in_regular_contact"sv, "occasional_contact"sv, "reconnecting"sv,
      "no_longer_in_contact"sv, "they_passed_away"sv, "old_messages"sv, "just_curious"sv, "still_in_touch"sv,
      "limited_contact"sv, "they_stopped_replying"sv, "i_stopped_replying"sv, "lost_touch"sv,
      "blocked_them"sv, "blocked_by_them"sv, "agreed_no_contact"sv, "contact_through_others"sv,
      "they_ended_it"sv, "i_ended_it"sv, "mutual_ending"sv, "faded_out"sv, "stopped_without_explanation"sv,
      "one_of_us_moved"sv, "shared_setting_ended"sv, "repeated_breakups"sv, "living_together"sv,
      "same_area"sv, "different_cities"sv, "long_distance"sv, "different_time_zones"sv,
      "sometimes_long_distance"sv, "previously_long_distance"sv, "different_countries"sv, "moving_soon"sv,
      "see_each_other_daily"sv, "see_each_other_weekly"sv, "weekends_together"sv,
      "see_each_other_every_few_weeks"sv, "see_each_other_once_in_a_while"sv, "rarely_in_person"sv,
      "never_met_in_person"sv, "mostly_at_work_or_school"sv, "mostly_at_family_events"sv,
      "frequent_travel"sv, "health_struggles"sv, "mental_health"sv, "grief"sv, "addiction"sv,
      "moving_home"sv, "job_change"sv, "studying_or_exams"sv, "military_service"sv,
      "visa_or_immigration"sv, "legal_matters"sv, "financial_stress"sv, "someone_new"sv,
      "big_life_change"sv, "busy_period"sv, "going_on_for_them"sv, "going_on_for_me"sv,
      "going_on_for_both"sv, "life_whole_time"sv, "life_early_on"sv, "life_middle"sv, "life_a_while_ago"sv,
      "life_recently"sv, "known_under_a_year"sv, "known_one_to_three_years"sv, "known_three_to_ten_years"sv,
      "known_over_ten_years"sv, "known_since_childhood"sv, "met_through_friends"sv, "met_through_family"sv,
      "met_at_work"sv, "met_at_school"sv, "met_online"sv, "met_on_dating_app"sv, "met_through_community"sv,
      "met_somewhere_else"sv, "shift_work"sv, "different_routines"sv, "message_during_work_hours"sv,
      "limited_phone_access"sv, "mix_languages"sv, "not_my_first_language"sv, "not_their_first_language"sv,
      "also_talk_by_phone"sv, "also_talk_in_person"sv, "also_message_elsewhere"sv, "only_part_of_history"sv,
      "some_messages_deleted"sv, "also_talk_in_group_chats"sv, "elsewhere_whatsapp"sv,
      "elsewhere_imessage_sms"sv, "elsewhere_instagram"sv, "elsewhere_messenger"sv, "elsewhere_snapchat"sv,
      "elsewhere_telegram"sv, "elsewhere_signal"sv, "elsewhere_discord"sv, "elsewhere_tiktok"sv,
      "elsewhere_x"sv, "elsewhere_linkedin"sv, "elsewhere_slack_teams"sv, "elsewhere_wechat"sv,
      "elsewhere_email"sv, "elsewhere_other"sv};
};
// These counts pin the tables: adding or removing a name fails to compile until the count here is
// updated. The same table sizes set the bitsets that distinct_within uses to spot repeats.
static_assert(VocabDef<RelationshipPhase>::names.size() == 19);
static_assert(VocabDef<RelationshipRole>::names.size() == 68);
static_assert(VocabDef<RelationshipPattern>::names.size() == 130);

// The request vocabularies are only ever read from command arguments.
template <> struct DefaultCodec<AnalysisType> { using type = ArgVocabCodec<AnalysisType>; };
template <> struct DefaultCodec<RelationshipKind> { using type = ArgVocabCodec<RelationshipKind>; };
template <> struct DefaultCodec<RelationshipStage> { using type = ArgVocabCodec<RelationshipStage>; };
template <> struct DefaultCodec<Gender> { using type = ArgVocabCodec<Gender>; };
template <> struct DefaultCodec<ShareInMessages> { using type = ArgVocabCodec<ShareInMessages>; };
// The three name-only enums use the same codec as the named ones.
template <> struct DefaultCodec<RelationshipPhase> { using type = ArgVocabCodec<RelationshipPhase>; };
template <> struct DefaultCodec<RelationshipRole> { using type = ArgVocabCodec<RelationshipRole>; };
template <> struct DefaultCodec<RelationshipPattern> { using type = ArgVocabCodec<RelationshipPattern>; };

// The flag set given to every list member below; optional members take kOmitDefault alone, and
// date and conversation_index take no flags.
constexpr unsigned kListed = kDefaulted | kOmitDefault;

// Keys run alphabetically, matching the declaration order of the members: date, time, time_zone.
template <> struct RecordDef<BirthDetails> {
  static constexpr std::string_view expecting = "struct BirthDetails";
  static constexpr bool deny_unknown = true;
  static constexpr auto fields = std::tuple{
      field<&BirthDetails::date>("date"),
      field<&BirthDetails::time>("time", kOmitDefault),
      field<&BirthDetails::time_zone>("time_zone", kOmitDefault),
  };
};

// Same keys as the matching AnalysisContext members, so a contact reads like the top level without
// the user's fields, plus the required conversation_index.
template <> struct RecordDef<ContactContext> {
  static constexpr std::string_view expecting = "struct ContactContext";
  static constexpr bool deny_unknown = true;
  static constexpr auto fields = std::tuple{
      field<&ContactContext::conversation_index>("conversation_index"),
      field<&ContactContext::other_age>("other_age", kOmitDefault),
      field<&ContactContext::other_birth>("other_birth", kOmitDefault),
      field<&ContactContext::other_country>("other_country", kOmitDefault),
      field<&ContactContext::other_gender>("other_gender", kOmitDefault),
      field<&ContactContext::relationship_patterns>("relationship_patterns", kListed),
      field<&ContactContext::relationship_roles>("relationship_roles", kListed),
      field<&ContactContext::relationship_stages>("relationship_stages", kListed),
      field<&ContactContext::share_in_messages>("share_in_messages", kOmitDefault),
  };
};

// The thirteen keys repeat the member names in declaration order, which is also alphabetical; a
// new member placed in its alphabetical position keeps the keys sorted.
template <> struct RecordDef<AnalysisContext> {
  static constexpr std::string_view expecting = "struct AnalysisContext";
  static constexpr bool deny_unknown = true;
  static constexpr auto fields = std::tuple{
      field<&AnalysisContext::contacts>("contacts", kListed),
      field<&AnalysisContext::other_age>("other_age", kOmitDefault),
      field<&AnalysisContext::other_birth>("other_birth", kOmitDefault),
      field<&AnalysisContext::other_country>("other_country", kOmitDefault),
      field<&AnalysisContext::other_gender>("other_gender", kOmitDefault),
      field<&AnalysisContext::relationship_patterns>("relationship_patterns", kListed),
      field<&AnalysisContext::relationship_roles>("relationship_roles", kListed),
      field<&AnalysisContext::relationship_stages>("relationship_stages", kListed),
      field<&AnalysisContext::self_age>("self_age", kOmitDefault),
      field<&AnalysisContext::self_birth>("self_birth", kOmitDefault),
      field<&AnalysisContext::self_country>("self_country", kOmitDefault),
      field<&AnalysisContext::self_gender>("self_gender", kOmitDefault),
      field<&AnalysisContext::share_in_messages>("share_in_messages", kOmitDefault),
  };
};

}  // namespace orvale::ingest::json
