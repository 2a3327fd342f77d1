/*
 * Tests the journal entry types. undated_entry_positions is checked against which entries have a
 * date. EntryDate, SuggestedDate and JournalEntry are read from JSON through test::from_argument,
 * each paired with its expected error text. JSON writers are checked for variant names and member
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/sources/journal/journal_entry.hpp"
#include "orvale-ingest/testing/json_test_support.hpp"

namespace orvale::ingest {
namespace {

// Only the date member counts; an entry with nothing but a suggestion still reads as undated.
TEST(UndatedEntryPositions, ListsTheEntriesWithoutDate) {
  const EntryDate dated{1'600'000'000, DatePrecision::day};
  std::vector<JournalEntry> entries(3);
  entries[0].date = dated;
  entries[2].date = dated;
  entries[1].suggested = SuggestedDate{dated, SuggestionSource::text};  // a suggestion does not date it
  EXPECT_EQ(undated_entry_positions(entries), (std::vector<std::uint64_t>{1}));
  entries[0].date.reset();
  // Positions come back in ascending entry order.
  EXPECT_EQ(undated_entry_positions(entries), (std::vector<std::uint64_t>{0, 1}));
  EXPECT_TRUE(undated_entry_positions({}).empty());
}

using test::ReadCase;
template <class T> json::Result<T> read(std::string_view text) { return test::from_argument<T>(text); }
// Each ReadCase pairs a JSON text with an expected error text; the valid inputs here carry the
// empty text.
template <class T> void expect_reads(const std::vector<ReadCase>& cases) { test::expect_reads(cases, read<T>); }

TEST(EntryDateRead, Members) {
  // precision is accepted as the string "minute" or "day" or as a one-member map with a null
  // value, and its names match exactly. Unknown members such as word_count are ignored. at must be
  // an integer in the i64 range, and 9223372036854775808 is one past its largest value.
  expect_reads<EntryDate>({
      {R"({"at": -86400, "precision": "day"})", ""},
      {R"({"precision": {"minute": null}, "at": 0, "word_count": 3})", ""},
      {R"({"precision": {"minute": {}}, "at": 0})", "invalid type: map, expected unit"},
      {R"({"at": 0, "precision": "hour"})", "unknown variant `hour`, expected `minute` or `day`"},
      {R"({"at": 0, "precision": "Day"})", "unknown variant `Day`, expected `minute` or `day`"},
      {R"({"at": 0, "precision": null})", "expected string or map"},
      {R"({})", "missing field `at`"},
      {R"({"at": 0})", "missing field `precision`"},
      {R"({"at": 1.5, "precision": "day"})", "invalid type: floating point `1.5`, expected i64"},
      {R"({"at": "0", "precision": "day"})", "invalid type: string"},
      {R"({"at": null, "precision": "day"})", "invalid type: unit value, expected i64"},
      {R"({"at": 9223372036854775808, "precision": "day"})", "invalid value: integer `9223372036854775808`"},
  });
  EXPECT_EQ(read<EntryDate>(R"({"at": -86400, "precision": "day"})").value(), (EntryDate{-86400, DatePrecision::day}));
}

TEST(SuggestedDateRead, Members) {
  // from takes file_name, text or folder, and "filename" is rejected; the map form {"file_name":
  // null} also reads, as the check below shows.
  expect_reads<SuggestedDate>({
      {R"({"date": {"at": 5, "precision": "day"}, "from": "folder"})", ""},
      {R"({"date": {"at": 5, "precision": "day"}, "from": "filename"})",
       "unknown variant `filename`, expected one of `file_name`, `text`, `folder`"},
      {R"({})", "missing field `date`"},
      {R"({"date": {"at": 5, "precision": "day"}})", "missing field `from`"},
      {R"({"date": null, "from": "text"})", "invalid type: unit value, expected struct EntryDate"},
  });
  EXPECT_EQ(read<SuggestedDate>(R"({"from": {"file_name": null}, "date": {"at": 5, "precision": "day"}})").value(),
            (SuggestedDate{{5, DatePrecision::day}, SuggestionSource::file_name}));
}

TEST(JournalEntryRead, Members) {
  // id and text are required strings. date, group and suggested may be missing or null. suggested
  // must be a single object, not an array.
  expect_reads<JournalEntry>({
      {R"({"id": "e1", "text": ""})", ""},
      {R"({"id": "e1", "text": "x", "date": null, "group": null, "suggested": null, "word_count": 1})", ""},
      {R"({"text": "x"})", "missing field `id`"},
      {R"({})", "missing field `id`"},
      {R"({"id": "e1"})", "missing field `text`"},
      {R"({"id": "e1", "text": null})", "invalid type: unit value, expected a string"},
      {R"({"id": 1, "text": "x"})", "invalid type: integer `1`, expected a string"},
      {R"({"id": "e1", "text": "x", "group": 2})", "expected a string"},
      {R"({"id": "e1", "text": "x", "date": {"at": 1}})", "missing field `precision`"},
      {R"({"id": "e1", "text": "x", "suggested": [{"date": {"at": 1, "precision": "day"}, "from": "text"}]})",
       "invalid type: sequence, expected struct SuggestedDate"},
  });
  // Members may come in any order, and the text is kept exactly as sent, spaces included.
  const auto entry = read<JournalEntry>(
      R"({"text": " kept as sent ", "id": "p-3", "group": "Travel", "date": {"at": 60, "precision": "minute"},)"
      R"( "suggested": {"date": {"at": 5, "precision": "day"}, "from": "text"}})");
  ASSERT_TRUE(entry.has_value()) << entry.error().message;
  // JournalEntry is built in member order: id, date, text, suggested, group.
  EXPECT_EQ(*entry, (JournalEntry{"p-3", EntryDate{60, DatePrecision::minute}, " kept as sent ",
                                  SuggestedDate{{5, DatePrecision::day}, SuggestionSource::text}, "Travel"}));
}

TEST(JournalWriters, NamesAndOrder) {
  // Writers output members in declared order (date before from) with snake_case variant names, and
  // a negative at is kept.
  EXPECT_EQ(json::to_json(SuggestedDate{{-5, DatePrecision::day}, SuggestionSource::file_name}),
            R"({"date":{"at":-5,"precision":"day"},"from":"file_name"})");
  EXPECT_EQ(json::to_json(JournalFormat::day_one), R"("day_one")");
  EXPECT_EQ(json::to_json(JournalFormat::text), R"("text")");
  EXPECT_EQ(json::to_json(JournalFormat::x), R"("x")");
}

}  // namespace
}  // namespace orvale::ingest
