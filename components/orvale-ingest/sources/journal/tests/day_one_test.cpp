/*
 * Tests day_one::read_export on Day One style exports. Each table case parses the JSON first. A
 * read that succeeds is compared as a whole Export. A read that fails is compared by the exact
 * text of its first error. A last test checks looks_like_export against three root shapes.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/json/value.hpp"
#include "orvale-ingest/sources/journal/day_one.hpp"

namespace orvale::ingest::day_one {
namespace {

// Parses the text as JSON, reports a parse failure together with the text, and hands the root to
// read_export.
json::Result<Export> read(std::string_view text) {
  auto root = json::parse_json_value_text(text);
  EXPECT_TRUE(root) << text;
  return read_export(*root);
}

// Builds an Entry in its member order: uuid, date, text.
Entry entry(std::string uuid, std::optional<std::string> date, std::string text) {
  return {std::move(uuid), std::move(date), std::move(text)};
}

// The cases set out the reading rules. uuid is required. creationDate may be null or missing,
// either meaning no date. A missing text gives the empty text. Keys must match exactly. A repeated
// key keeps its last value. An entry may also be a positional array [uuid, date, text] of two or
// three elements.
TEST(DayOneExport, ReadsEntriesAndIgnoresOtherMembers) {
  struct Case { const char* name; std::string_view json; Export expected; };
  const Case cases[] = {
      {"two entries beside other root members",
       R"({"metadata":{"version":"1.0"},"entries":[
            {"uuid":"A","creationDate":"2021-05-01T10:00:00Z","text":"One"},
            {"uuid":"B","creationDate":"2021-05-02T10:00:00Z","text":"Two"}],"extra":[1,2]})",
       {{entry("A", "2021-05-01T10:00:00Z", "One"), entry("B", "2021-05-02T10:00:00Z", "Two")}}},
      {"no text gives the empty text", R"({"entries":[{"uuid":"A","creationDate":"d"}]})", {{entry("A", "d", "")}}},
      {"a null date is absent", R"({"entries":[{"uuid":"A","creationDate":null,"text":"t"}]})",
       {{entry("A", std::nullopt, "t")}}},
      {"no date is absent", R"({"entries":[{"uuid":"A","text":"t"}]})", {{entry("A", std::nullopt, "t")}}},
      {"other members and keys differing in case are skipped",
       R"({"entries":[{"uuid":"A","Text":"no","UUID":5,"photos":[{"md5":"x"}],"text":"yes","starred":true}]})",
       {{entry("A", std::nullopt, "yes")}}},
      {"a repeated key keeps its last value",
       R"({"entries":[{"uuid":"first","text":"old","uuid":"last","text":"new"}],"entries2":1})",
       {{entry("last", std::nullopt, "new")}}},
      {"a repeated entries member keeps its last array",
       R"({"entries":[{"uuid":"gone"}],"entries":[{"uuid":"kept"}]})", {{entry("kept", std::nullopt, "")}}},
      {"the array form of uuid and a null date", R"({"entries":[["A",null]]})", {{entry("A", std::nullopt, "")}}},
      {"the array form with all three", R"({"entries":[["A","d","t"]]})", {{entry("A", "d", "t")}}},
      {"an empty entries array", R"({"entries":[]})", {}},
  };
  // ASSERT stops at the first case that fails to read and prints its name and error text.
  for (const auto& c : cases) {
    const auto got = read(c.json);
    ASSERT_TRUE(got) << c.name << ": " << got.error().text();
    EXPECT_EQ(*got, c.expected) << c.name;
  }
}

// A failure in any entry fails the whole document, even after valid entries. A root array is read
// positionally with the entries array as its only element, so [[],1] is rejected for its length of
// 2.
TEST(DayOneExport, TheFirstFailureEndsTheWholeDocument) {
  struct Case { const char* name; std::string_view json; std::string_view error; };
  const Case cases[] = {
      {"no entries", R"({"Entries":[]})", "missing field `entries`"},
      {"entries not an array", R"({"entries":{"uuid":"A"}})", "invalid type: map, expected a sequence"},
      {"an entry without uuid among complete ones", R"({"entries":[{"uuid":"A","text":"a"},{"text":"b"}]})",
       "missing field `uuid`"},
      {"a null text", R"({"entries":[{"uuid":"A","text":null}]})", "invalid type: unit value, expected a string"},
      {"a null uuid", R"({"entries":[{"uuid":null}]})", "invalid type: unit value, expected a string"},
      {"a number uuid", R"({"entries":[{"uuid":7,"text":"t"}]})", "invalid type: integer `7`, expected a string"},
      {"a number date", R"({"entries":[{"uuid":"A","creationDate":1.5}]})",
       "invalid type: floating point `1.5`, expected a string"},
      {"an entry that is a string", R"({"entries":["A"]})", "invalid type: string \"A\", expected struct Entry"},
      {"an array of the uuid alone", R"({"entries":[["A"]]})", "invalid length 1, expected struct Entry with 3 elements"},
      {"an empty array", R"({"entries":[[]]})", "invalid length 0, expected struct Entry with 3 elements"},
      {"an array of four", R"({"entries":[["A",null,"t","x"]]})", "invalid length 4, expected fewer elements in array"},
      {"a root array of the entries and one more", R"([[],1])", "invalid length 2, expected fewer elements in array"},
      {"a root array whose entries is no array", R"([{"uuid":"A"}])", "invalid type: map, expected a sequence"},
  };
  // The whole error text is compared, not just a prefix.
  for (const auto& c : cases) {
    const auto got = read(c.json);
    ASSERT_FALSE(got) << c.name;
    EXPECT_EQ(got.error().text(), c.error) << c.name;
  }
}

// An object whose entries member is an array, even an empty one, counts; an entries object or a
// non-object root does not.
TEST(DayOneExport, RecognisesItsShape) {
  const auto yes = json::parse_json_value_text(R"({"entries":[]})");
  const auto no_array = json::parse_json_value_text(R"({"entries":{}})");
  const auto no_object = json::parse_json_value_text(R"([1])");
  EXPECT_TRUE(looks_like_export(*yes));
  EXPECT_FALSE(looks_like_export(*no_array));
  EXPECT_FALSE(looks_like_export(*no_object));
}

}  // namespace
}  // namespace orvale::ingest::day_one
