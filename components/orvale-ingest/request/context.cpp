/*
 * Checks the user's statements about a request against fixed limits and answers only yes or no,
 * stopping at the first breach. contacts_are_valid reuses context_is_valid for each
 * per-conversation contact by copying the contact's fields into an otherwise empty
 * AnalysisContext.
 */
#include "orvale-ingest/request/context.hpp"

#include <algorithm>
#include <bitset>

namespace orvale::ingest {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// False when the list is longer than `most` or repeats a value. Each value indexes the bitset, so
// it must be below `Vocabulary`, since std::bitset::test throws otherwise.
template <class E, std::size_t Vocabulary> bool distinct_within(const std::vector<E>& list, std::size_t most) {
  if (list.size() > most) return false;
  std::bitset<Vocabulary> seen;
  for (const E value : list) {
    const auto i = static_cast<std::size_t>(value);
    if (seen.test(i)) return false;
    seen.set(i);
  }
  return true;
}

bool is_country(const std::optional<std::string>& country) {
  if (!country) return true;
  // Exactly two ASCII capitals: "DE" passes, while "de" and "DEU" fail.
  return country->size() == 2 && std::ranges::all_of(*country, [](char c) { return c >= 'A' && c <= 'Z'; });
}

}  // namespace

bool birth_details_are_valid(const BirthDetails& birth) {
  const std::string& d = birth.date;
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
  for (std::size_t i = 0; i < d.size(); ++i) {
    if (i != 4 && i != 7 && !is_digit(d[i])) return false;
  }
  // With the fixed width checked above, string order is date order: "1899-12-31" fails and
  // "1900-01-01" passes.
  if (d < "1900-01-01") return false;
  if (birth.time) {
    const std::string& t = *birth.time;
    if (t.size() != 5 || !is_digit(t[0]) || !is_digit(t[1]) || t[2] != ':' || t[3] < '0' || t[3] > '5' || !is_digit(t[4]))
      return false;
    // Hours above 23 fail: "23:59" passes, "24:00" fails here and "12:60" fails on the minute
    // digit above.
    if ((t[0] - '0') * 10 + (t[1] - '0') > 23) return false;
  }
  if (birth.time_zone && (birth.time_zone->empty() || birth.time_zone->size() > 64)) return false;
  return true;
}

bool context_is_valid(const AnalysisContext& c, AnalysisType type) {
  using json::VocabDef;
  if (!distinct_within<RelationshipRole, VocabDef<RelationshipRole>::names.size()>(c.relationship_roles, 61)) return false;
  if (!distinct_within<RelationshipPattern, VocabDef<RelationshipPattern>::names.size()>(c.relationship_patterns, 47))
    return false;
  if (!distinct_within<RelationshipPhase, VocabDef<RelationshipPhase>::names.size()>(c.relationship_stages, 25)) return false;
  if (c.other_age && *c.other_age > 120) return false;
  if (!is_country(c.other_country)) return false;
  // The user must be 13 to 120; the other person may be any age up to 120, 0 included.
  if (c.self_age && (*c.self_age < 13 || *c.self_age > 120)) return false;
  if (!is_country(c.self_country)) return false;
  if (c.self_birth) {
    // The user's birth details need a spiritual or portrait analysis, and the other person's need
    // a spiritual one.
    if (type != AnalysisType::spiritual && type != AnalysisType::portrait) return false;
    if (!birth_details_are_valid(*c.self_birth)) return false;
  }
  if (c.other_birth) {
    if (type != AnalysisType::spiritual) return false;
    if (!birth_details_are_valid(*c.other_birth)) return false;
  }
  return true;
}

bool contacts_are_valid(const AnalysisContext& context, AnalysisType type, std::span<const std::size_t> other_participants) {
  if (context.contacts.size() > 10) return false;
  for (std::size_t i = 0; i < context.contacts.size(); ++i) {
    for (std::size_t j = i + 1; j < context.contacts.size(); ++j) {
      if (context.contacts[i].conversation_index == context.contacts[j].conversation_index) return false;
    }
  }
  for (const ContactContext& contact : context.contacts) {
    if (contact.conversation_index >= other_participants.size()) return false;
    // Each contact must name a conversation with exactly one participant besides the user.
    if (other_participants[contact.conversation_index] != 1) return false;
    // With the user fields left empty, only the other-person and list rules apply, so a contact's
    // birth details also need a spiritual analysis.
    AnalysisContext own;
    own.other_age = contact.other_age;
    own.other_birth = contact.other_birth;
    own.other_country = contact.other_country;
    own.other_gender = contact.other_gender;
    own.relationship_patterns = contact.relationship_patterns;
    own.relationship_roles = contact.relationship_roles;
    own.relationship_stages = contact.relationship_stages;
    own.share_in_messages = contact.share_in_messages;
    if (!context_is_valid(own, type)) return false;
  }
  return true;
}

}  // namespace orvale::ingest
