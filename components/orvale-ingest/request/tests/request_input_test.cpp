/*
 * Checks how a request's JSON input is read: which members are required and the order in which
 * their absence is reported, and which defaults fill the optional members. It covers the value
 * types each member accepts, and shows that unknown members are ignored at the top level but
 * rejected inside the analysis context. It also checks the selection variants, which are told
 * apart by their source member, range bounds read as signed 64-bit integers, and the leaving out
 * of a missing end when a selection is written back to JSON.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/request/request_input.hpp"
#include "orvale-ingest/testing/json_test_support.hpp"

namespace orvale::ingest {
namespace {

using test::ReadCase;
// Reads text as a T through the shared test support, giving either the value or an error with a
// message.
template <class T> json::Result<T> read(std::string_view text) { return test::from_argument<T>(text); }
// Runs each case through read<T>; a case with an empty expected text must read, and the others
// name the error expected.
template <class T> void expect_reads(const std::vector<ReadCase>& cases) { test::expect_reads(cases, read<T>); }

// These are the four members every request needs, written without braces so that with() can add
// more after them.
constexpr std::string_view kMinimal =
    R"("selections": [], "analysis_type": "relationship", "relationship_kind": "partner", "self_display_name": "Sam")";

// Adds members after the minimal four; naming one of those again, such as selections, repeats a
// key, and the later value is the one read.
std::string with(std::string_view members) { return "{" + std::string(kMinimal) + ", " + std::string(members) + "}"; }

TEST(RequestInputRead, MinimalTakesTheDefaults) {
  const auto in = read<RequestInput>("{" + std::string(kMinimal) + "}");
  ASSERT_TRUE(in.has_value()) << in.error().message;
  // read_people is the one default that is not empty or false: it reads as 1.
  EXPECT_EQ(in->read_people, 1u);
  EXPECT_FALSE(in->retain_input);
  EXPECT_FALSE(in->relationship_stage.has_value());
  EXPECT_EQ(in->context, AnalysisContext{});
  EXPECT_TRUE(in->read.empty());
  EXPECT_TRUE(in->other_names.empty());
  EXPECT_TRUE(in->participant_names.empty());
  EXPECT_FALSE(in->language.has_value());
  EXPECT_EQ(in->analysis_type, AnalysisType::relationship);
  EXPECT_EQ(in->relationship_kind, RelationshipKind::partner);
  EXPECT_EQ(in->self_display_name, "Sam");
}

TEST(RequestInputRead, Members) {
  // Unknown top-level members such as future_option pass, the enums accept a string or a map such
  // as {"exclusive": null}, and read_people takes only non-negative integers; in the fifth case
  // the unknown analysis_type is the error expected, though selections is null as well.
  expect_reads<RequestInput>({
      // The missing-field order: selections, analysis_type, relationship_kind, self_display_name.
      {R"({})", "missing field `selections`"},
      {R"({"selections": [], "self_display_name": "S"})", "missing field `analysis_type`"},
      {R"({"selections": [], "analysis_type": "spiritual", "self_display_name": "S"})", "missing field `relationship_kind`"},
      {R"({"selections": [], "analysis_type": "spiritual", "relationship_kind": "ex"})", "missing field `self_display_name`"},
      {R"({"selections": null, "analysis_type": "x", "relationship_kind": "ex", "self_display_name": "S"})",
       "unknown variant `x`"},
      {with(R"("future_option": {"anything": [1, 2]})"), ""},
      {with(R"("context": {"future_option": 1})"), "unknown field `future_option`"},
      {with(R"("context": null)"), "invalid type: unit value, expected struct AnalysisContext"},
      {with(R"("context": {"self_age": 30, "relationship_roles": [{"partner": null}]})"), ""},
      {with(R"("relationship_stage": null, "language": null)"), ""},
      {with(R"("relationship_stage": {"exclusive": null}, "language": "de")"), ""},
      {with(R"("relationship_stage": "long_term")"), "unknown variant `long_term`"},
      {with(R"("analysis_type": null)"), "invalid type: unit value, expected string or map"},
      {with(R"("read_people": 0)"), ""},
      {with(R"("read_people": -1)"), "invalid value: integer `-1`, expected u64"},
      {with(R"("read_people": 2.5)"), "invalid type: floating point `2.5`, expected u64"},
      {with(R"("read_people": null)"), "invalid type: unit value, expected u64"},
      {with(R"("retain_input": true)"), ""},
      {with(R"("retain_input": 1)"), "expected a boolean"},
      {with(R"("retain_input": null)"), "expected a boolean"},
      {with(R"("self_display_name": 5)"), "expected a string"},
      {with(R"("other_names": [null, "Alex"])"), ""},
      {with(R"("other_names": [3])"), "expected a string"},
      {with(R"("other_names": null)"), "expected a sequence"},
      {with(R"("participant_names": {"p1": "Alex", "p0": "Bo"})"), ""},
      {with(R"("participant_names": {"p1": null})"), "expected a string"},
      {with(R"("participant_names": [])"), "expected a map"},
      {with(R"("read": [null, {"limit": {"messages": 10, "words": 0}}])"), ""},
      {with(R"("read": [{"limit": {"messages": 10}}])"), "missing field `words`"},
      {with(R"("read": [{"words": 5}])"), "missing field `limit`"},
      {with(R"("read": null)"), "expected a sequence"},
      {with(R"("language": 7)"), "expected a string"},
  });
}

TEST(RequestInputRead, KeepsWhatWasSent) {
  // Sends selections a second time, so the one import selection replaces the empty list from the
  // minimal members.
  const auto in = read<RequestInput>(with(
      R"("other_names": [null, "Alex"], "participant_names": {"p1": "Alex", "p0": "Bo"}, "read_people": 3,)"
      R"("read": [null, {"words": 900, "limit": {"messages": 10, "words": 0, "oldest": true},)"
      R"("channels": {"whatsapp": 40}}], "selections": [{"source": "import", "import_id": "journal-4"}])"));
  ASSERT_TRUE(in.has_value()) << in.error().message;
  EXPECT_EQ(in->other_names, (std::vector<std::optional<std::string>>{std::nullopt, "Alex"}));
  // participant_names comes back ordered by key, so p0 is first though p1 was sent first.
  EXPECT_EQ(in->participant_names.begin()->first, "p0");
  EXPECT_EQ(in->read_people, 3u);
  ASSERT_EQ(in->read.size(), 2u);
  EXPECT_FALSE(in->read[0].has_value());
  // The whatsapp channel value is 40 and the other channel value, which was not sent, reads as 0;
  // "oldest": true fills the third limit value.
  EXPECT_EQ(in->read[1], (ReadCut{900, ReadLimit{10, 0, true}, ChannelCut{0, 40}}));
  ASSERT_EQ(in->selections.size(), 1u);
  EXPECT_EQ(in->selections[0], Selection(SelectImport{"journal-4"}));
}

TEST(SelectionRead, Variants) {
  // The source tag must be a string and is case-sensitive. Members a variant lacks, like start on
  // an import, are ignored whatever their type. Whatsapp bounds must be integers within the signed
  // 64-bit range, negatives included.
  expect_reads<Selection>({
      {R"({"source": "import", "import_id": "doc-1", "start": 5})", ""},
      {R"({"source": "import", "import_id": "doc-1", "start": "x"})", ""},
      {R"({"import_id": "doc-1"})", "missing field `source`"},
      {R"({"source": "Import", "import_id": "doc-1"})",
       "unknown variant `Import`, expected one of `imessage`, `whatsapp`, `import`"},
      {R"({"source": 1, "import_id": "doc-1"})", "invalid type: integer `1`, expected variant identifier"},
      {R"({"source": "import"})", "missing field `import_id`"},
      {R"({"source": "whatsapp"})", "missing field `import_id`"},
      {R"({"source": "imessage"})", "missing field `conversation`"},
      {R"("import")", "invalid type: string \"import\", expected internally tagged enum Selection"},
      {R"({"source": "whatsapp", "import_id": "wa-2", "start": 1700000000, "end": null})", ""},
      {R"({"source": "whatsapp", "import_id": "wa-2", "start": -5})", ""},
      {R"({"source": "whatsapp", "import_id": "wa-2", "start": 1.5})", "invalid type: floating point `1.5`, expected i64"},
      {R"({"source": "whatsapp", "import_id": "wa-2", "start": "1700000000"})", "invalid type: string"},
      {R"({"source": "whatsapp", "import_id": "wa-2", "end": 9223372036854775808})", "invalid value: integer"},
      {R"({"source": "imessage", "conversation": {"type": "chat", "id": 4}, "whatsapp": [null]})", "expected a string"},
      {R"({"source": "imessage", "conversation": {"type": "chat", "id": 4}, "whatsapp": null})", "expected a sequence"},
  });
  // Leaving out whatsapp reads the same as sending an empty list, and the source member may come
  // after the others.
  const auto bare = read<Selection>(R"({"source": "imessage", "conversation": {"type": "contact", "id": "k1"}})");
  const auto empty = read<Selection>(R"({"conversation": {"type": "contact", "id": "k1"}, "whatsapp": [], "source": "imessage"})");
  ASSERT_TRUE(bare.has_value()) << bare.error().message;
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(*bare, *empty);
  EXPECT_EQ(std::get<SelectImessage>(*bare).conversation, ConversationRef::of_contact("k1"));
  const auto ranged = read<Selection>(R"({"source": "whatsapp", "import_id": "wa-2", "start": 10, "end": null})");
  ASSERT_TRUE(ranged.has_value());
  EXPECT_EQ(*ranged, Selection(SelectWhatsapp{"wa-2", 10, std::nullopt}));
  // Writing back leaves out the null end rather than writing null.
  EXPECT_EQ(json::to_json(*ranged), R"({"source":"whatsapp","import_id":"wa-2","start":10})");
}

}  // namespace
}  // namespace orvale::ingest
