/*
 * Tests how the analysis context is read from JSON, checked for validity and written back. Reads
 * go through either the argument reader or the text reader. `expect_reads` pairs each input with
 * its expected error text, or with an empty text for an input that reads. The validity tests run
 * `context_is_valid`, `birth_details_are_valid` and `contacts_are_valid` case by case over a
 * table. The writer test checks that members come out sorted by key, with empty ones left out.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/request/context.hpp"
#include "orvale-ingest/testing/json_test_support.hpp"

namespace orvale::ingest {
namespace {

using test::expect_reads;
// Reads through the argument path; `FromTextToo` reads the same kind of input through
// `json::from_json`.
template <class T> json::Result<T> read(std::string_view text) { return test::from_argument<T>(text); }

TEST(AnalysisContextRead, Members) {
  // Reading only checks types: `other_age` takes 0 to 255, so 121 reads here although
  // `ContextIsValid` later refuses it, while 256, -1 and 30.0 fail as not u8. Repeated roles also
  // read and are refused only by validation.
  expect_reads(
      {
          {R"({})", ""},
          {R"({"other_age": 0})", ""},
          {R"({"other_age": 121})", ""},
          {R"({"other_age": null})", ""},
          {R"({"other_age": 256})", "invalid value: integer `256`, expected u8"},
          {R"({"other_age": -1})", "invalid value: integer `-1`, expected u8"},
          {R"({"other_age": 30.0})", "invalid type: floating point `30.0`, expected u8"},
          {R"({"self_age": "30"})", "invalid type: string \"30\""},
          {R"({"other_gender": "woman", "share_in_messages": {"about_half": null}})", ""},
          {R"({"other_gender": "Woman"})", "unknown variant `Woman`"},
          {R"({"relationship_roles": null})", "invalid type: unit value, expected a sequence"},
          {R"({"relationship_roles": [null]})", "invalid type: unit value, expected string or map"},
          {R"({"relationship_roles": ["dating", "dating"]})", ""},
          {R"({"relationship_stages": ["exclusive"], "relationship_patterns": ["living_together"]})", ""},
          {R"({"relationship_stages": ["engaged_or_married"]})", "unknown variant `engaged_or_married`"},
          {R"({"contacts": null})", "invalid type: unit value, expected a sequence"},
          {R"({"self_gendr": "man"})", "unknown field `self_gendr`, expected one of `contacts`, `other_age`"},
          {R"({"other_birth": {"date": "1990-04-02", "time": null, "time_zone": "Europe/Paris"}})", ""},
          {R"({"other_birth": {"time": "10:00"}})", "missing field `date`"},
          {R"({"other_birth": {"date": null}})", "invalid type: unit value, expected a string"},
          {R"({"other_birth": {"date": "1990-04-02", "place": "x"}})",
           "unknown field `place`, expected one of `date`, `time`, `time_zone`"},
          {R"({"contacts": [{}]})", "missing field `conversation_index`"},
          {R"({"contacts": [{"conversation_index": -1}]})", "invalid value: integer `-1`, expected u64"},
          {R"({"contacts": [{"conversation_index": 1.5}]})", "invalid type: floating point `1.5`, expected u64"},
          {R"({"contacts": [{"conversation_index": 0, "self_age": 30}]})", "unknown field `self_age`"},
          // Several bad members: the first in key byte order is reported.
          {R"({"self_age": 300, "other_age": -4})", "integer `-4`"},
          {R"({"zz": 1, "other_age": -4})", "integer `-4`"},
          // A repeated key counts once, with its last value.
          {R"({"other_age": 300, "other_age": 40})", ""},
      },
      read<AnalysisContext>);
}

// Stored and streamed text goes through the text reader: the same refusals, with a position.
TEST(AnalysisContextRead, FromTextToo) {
  expect_reads(
      {
          {R"({"self_age": 13, "contacts": [{"conversation_index": 2}]})", ""},
          {R"({"self_age": 256})", "invalid value: integer `256`, expected u8 at line 1"},
          {R"({"self_age": 30.0})", "invalid type: floating point `30.0`, expected u8 at line 1"},
          {R"({"other_birth": {"date": "1990-01-01", "zone": "x"}})",
           "unknown field `zone`, expected one of `date`, `time`, `time_zone` at line 1"},
      },
      [](std::string_view text) -> json::Result<AnalysisContext> {
        auto out = json::from_json<AnalysisContext>(text);
        // The text reader's error becomes a `JsonError` carrying only its text, so `expect_reads`
        // can compare it as it does the argument reader's.
        if (!out) return std::unexpected(json::JsonError{out.error().text()});
        return out;
      });
}

TEST(EnumerationRule, StringOrNullMemberObject) {
  // A relationship kind reads from a bare string or from a map with exactly one key whose value is
  // null; the name must match exactly, with no change of case and no added space.
  expect_reads(
      {
          {R"("dating")", ""},
          {R"({"dating": null})", ""},
          {R"({"dating": 1})", "invalid type: integer `1`, expected unit"},
          {R"({"dating": {}})", "invalid type: map, expected unit"},
          {R"({})", "invalid value: map, expected map with a single key"},
          {R"({"dating": null, "ex": null})", "invalid value: map, expected map with a single key"},
          {R"("Dating")", "unknown variant `Dating`, expected one of `partner`, `dating`, `ex`, `friend`, `family`, "
                          "`colleague`, `business`, `other`, `unspecified`"},
          {R"(" dating")", "unknown variant ` dating`"},
          {R"(3)", "invalid type: integer `3`, expected string or map"},
          {R"(null)", "invalid type: unit value, expected string or map"},
      },
      read<RelationshipKind>);
  // Both forms give the same kind; the string "friend" reads as `RelationshipKind::friend_`.
  EXPECT_EQ(read<RelationshipKind>(R"({"dating": null})").value(), RelationshipKind::dating);
  EXPECT_EQ(read<RelationshipKind>(R"("friend")").value(), RelationshipKind::friend_);
}

TEST(AnalysisContextRead, KeepsListsAsSent) {
  // Lists keep their order and duplicates, and the country keeps its lower case, though
  // `ContextIsValid` refuses lower case; 255 is the largest age that reads.
  const auto c = read<AnalysisContext>(
      R"({"relationship_roles": ["other", "partner", "other"], "self_country": "gb", "self_age": 255})");
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->relationship_roles, (std::vector{RelationshipRole{67}, RelationshipRole{0}, RelationshipRole{67}}));
  EXPECT_EQ(c->self_country, "gb");
  EXPECT_EQ(c->self_age, 255);
}

// Fails the test when the text doesn't read, but still returns a default context so the loop goes
// on.
AnalysisContext context_of(std::string_view text) {
  auto c = read<AnalysisContext>(text);
  EXPECT_TRUE(c.has_value()) << text << ": " << c.error().message;
  return c.value_or(AnalysisContext{});
}

// The first `n` names of a vocabulary as a JSON array.
template <class E> std::string first_names(std::size_t n, std::size_t repeat_last = 0) {
  // Positions past `n - 1` repeat the last name, so `first_names<E>(3, 1)` gives names 0, 1, 2 and
  // then 2 again; a non-zero `repeat_last` needs `n` above 0.
  std::string out = "[";
  for (std::size_t i = 0; i < n + repeat_last; ++i) {
    if (i) out += ",";
    out += "\"";
    out += json::VocabDef<E>::names[i < n ? i : n - 1];
    out += "\"";
  }
  return out + "]";
}

TEST(ContextIsValid, FieldRules) {
  struct Case {
    std::string json;
    AnalysisType type;
    bool valid;
  };
  const auto spiritual = AnalysisType::spiritual;
  const auto relationship = AnalysisType::relationship;
  // Table of what `context_is_valid` accepts. The other's age may be 0 to 120 and the user's 13 to
  // 120. A country needs exactly two upper-case letters. Up to 61 distinct roles and 47 patterns
  // pass, and any repeat fails. The other's birth passes only for spiritual. The user's birth
  // passes for spiritual and portrait. A birth date before 1900 fails.
  const std::vector<Case> cases = {
      {R"({})", relationship, true},
      {R"({"other_age": 0})", relationship, true},
      {R"({"other_age": 120})", relationship, true},
      {R"({"other_age": 121})", relationship, false},
      {R"({"self_age": 12})", relationship, false},
      {R"({"self_age": 13})", relationship, true},
      {R"({"self_age": 120})", relationship, true},
      {R"({"self_age": 121})", relationship, false},
      {R"({"self_country": "GB", "other_country": "US"})", relationship, true},
      {R"({"self_country": "gb"})", relationship, false},
      {R"({"other_country": "G"})", relationship, false},
      {R"({"other_country": "GBR"})", relationship, false},
      {R"({"other_country": "Gb"})", relationship, false},
      {R"({"relationship_roles": )" + first_names<RelationshipRole>(61) + "}", relationship, true},
      {R"({"relationship_roles": )" + first_names<RelationshipRole>(62) + "}", relationship, false},
      {R"({"relationship_roles": )" + first_names<RelationshipRole>(3, 1) + "}", relationship, false},
      {R"({"relationship_patterns": )" + first_names<RelationshipPattern>(47) + "}", relationship, true},
      {R"({"relationship_patterns": )" + first_names<RelationshipPattern>(48) + "}", relationship, false},
      {R"({"relationship_patterns": )" + first_names<RelationshipPattern>(2, 1) + "}", relationship, false},
      {R"({"relationship_stages": )" + first_names<RelationshipPhase>(19) + "}", relationship, true},
      {R"({"relationship_stages": )" + first_names<RelationshipPhase>(2, 1) + "}", relationship, false},
      {R"({"other_birth": {"date": "1990-04-02"}})", spiritual, true},
      {R"({"other_birth": {"date": "1990-04-02"}})", relationship, false},
      {R"({"other_birth": {"date": "1990-04-02"}})", AnalysisType::portrait, false},
      {R"({"other_birth": {"date": "1899-12-31"}})", spiritual, false},
      {R"({"self_birth": {"date": "1990-04-02"}})", spiritual, true},
      {R"({"self_birth": {"date": "1990-04-02"}})", AnalysisType::portrait, true},
      {R"({"self_birth": {"date": "1990-04-02"}})", AnalysisType::narcissism, false},
      {R"({"self_birth": {"date": "1990-04-02"}})", AnalysisType::personality, false},
      {R"({"self_birth": {"date": "1990-04-02"}})", AnalysisType::emotional_regulation, false},
      {R"({"self_birth": {"date": "1990-04-02"}})", relationship, false},
      {R"({"self_birth": {"date": "1990-4-02"}})", spiritual, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(context_is_valid(context_of(c.json), c.type), c.valid);
  }
}

TEST(BirthDetailsAreValid, Shapes) {
  struct Case {
    BirthDetails birth;
    bool valid;
  };
  // A date needs four digits, a dash, two digits, a dash and two digits, and must fall on or after
  // 1900-01-01; month and day ranges aren't checked. A time needs HH:MM with the hour below 24 and
  // the minute below 60. A time zone needs 1 to 64 characters.
  const std::vector<Case> cases = {
      {{"1900-01-01", {}, {}}, true},
      {{"1899-12-31", {}, {}}, false},
      {{"1990-4-02", {}, {}}, false},
      {{"1990/04/02", {}, {}}, false},
      {{"199a-04-02", {}, {}}, false},
      {{"1990-99-99", {}, {}}, true},  // month and day ranges are not tested
      {{"1990-04-02 ", {}, {}}, false},
      {{"1990-04-02", "23:59", {}}, true},
      {{"1990-04-02", "00:00", {}}, true},
      {{"1990-04-02", "24:00", {}}, false},
      {{"1990-04-02", "9:30", {}}, false},
      {{"1990-04-02", "09:60", {}}, false},
      {{"1990-04-02", "09-30", {}}, false},
      {{"1990-04-02", {}, std::string(64, 'z')}, true},
      {{"1990-04-02", {}, std::string(65, 'z')}, false},
      {{"1990-04-02", {}, ""}, false},
  };
  for (const auto& c : cases) {
    // An absent time or time zone shows as "-" in the trace.
    SCOPED_TRACE(c.birth.date + " " + c.birth.time.value_or("-") + " " + c.birth.time_zone.value_or("-"));
    EXPECT_EQ(birth_details_are_valid(c.birth), c.valid);
  }
}

std::string contacts_json(std::size_t n) {
  std::string out = R"({"contacts": [)";
  // Contact i points at conversation i, so every contact names a different conversation.
  for (std::size_t i = 0; i < n; ++i) out += (i ? "," : "") + std::string(R"({"conversation_index": )") + std::to_string(i) + "}";
  return out + "]}";
}

TEST(ContactsAreValid, FitTheConversations) {
  struct Case {
    std::string json;
    std::vector<std::size_t> others;
    bool valid;
  };
  const std::vector<std::size_t> eleven(11, 1);
  // `others` gives, for each selected conversation, how many other people it holds. A contact must
  // name an existing conversation with exactly one other person, and no conversation may be named
  // twice. At most 10 contacts pass. Each contact's own fields follow the context rules, so an age
  // of 121 fails.
  const std::vector<Case> cases = {
      {contacts_json(0), {}, true},
      {contacts_json(10), std::vector<std::size_t>(10, 1), true},
      {contacts_json(11), eleven, false},
      {R"({"contacts": [{"conversation_index": 1}, {"conversation_index": 1}]})", {1, 1}, false},
      {R"({"contacts": [{"conversation_index": 2}]})", {1, 1}, false},
      {R"({"contacts": [{"conversation_index": 1}]})", {1, 2}, false},  // a group conversation
      {R"({"contacts": [{"conversation_index": 1}]})", {1, 0}, false},  // only the user
      {R"({"contacts": [{"conversation_index": 1, "other_age": 121}]})", {1, 1}, false},
      {R"({"contacts": [{"conversation_index": 1, "other_age": 120, "other_country": "FR"}]})", {1, 1}, true},
      {R"({"contacts": [{"conversation_index": 0, "other_birth": {"date": "1990-04-02"}}]})", {1}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const AnalysisContext context = context_of(c.json);
    EXPECT_EQ(contacts_are_valid(context, AnalysisType::relationship, c.others), c.valid);
  }
  const AnalysisContext born = context_of(R"({"contacts": [{"conversation_index": 0, "other_birth": {"date": "1990-04-02"}}]})");
  // The contact refused above for relationship passes for spiritual, matching the whole-context
  // rule for the other's birth.
  EXPECT_TRUE(contacts_are_valid(born, AnalysisType::spiritual, std::vector<std::size_t>{1}));
}

TEST(ContextWriter, LeavesOutEmptyMembersAndKeepsOrder) {
  const auto only_contact = context_of(R"({"contacts": [{"conversation_index": 0}]})");
  // Only the contact's one set member is written; the second argument indents by 2 spaces.
  EXPECT_EQ(json::to_json(only_contact, 2),
            "{\n  \"contacts\": [\n    {\n      \"conversation_index\": 0\n    }\n  ]\n}");

  const auto full = context_of(R"({
    "share_in_messages": {"most": null}, "self_gender": "another", "self_country": "GB",
    "self_birth": {"time_zone": "Europe/London", "date": "1990-04-02"}, "self_age": 34,
    "relationship_stages": ["separated", "exclusive"], "relationship_roles": ["other", "partner"],
    "relationship_patterns": ["grief"], "other_gender": "man", "other_country": "US", "other_age": 0,
    "other_birth": {"date": "1991-01-01", "time": "07:05"},
    "contacts": [{"share_in_messages": "a_little", "relationship_roles": ["coach"], "conversation_index": 3,
                  "other_age": 7, "other_gender": null, "relationship_stages": []}]})");
  // Keys come out sorted whatever the input order. An `other_age` of 0 is still written, while a
  // null `other_gender` and empty `relationship_stages` are dropped. The single-key map form of
  // `share_in_messages` is written back as a bare string.
  EXPECT_EQ(json::to_json(full),
            R"({"contacts":[{"conversation_index":3,"other_age":7,"relationship_roles":["coach"],)"
            R"("share_in_messages":"a_little"}],"other_age":0,"other_birth":{"date":"1991-01-01","time":"07:05"},)"
            R"("other_country":"US","other_gender":"man","relationship_patterns":["grief"],)"
            R"("relationship_roles":["other","partner"],"relationship_stages":["separated","exclusive"],)"
            R"("self_age":34,"self_birth":{"date":"1990-04-02","time_zone":"Europe/London"},"self_country":"GB",)"
            R"("self_gender":"another","share_in_messages":"most"})");
  // A default context writes as an empty object.
  EXPECT_EQ(json::to_json(AnalysisContext{}), "{}");
}

}  // namespace
}  // namespace orvale::ingest
