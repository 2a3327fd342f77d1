/*
 * Tests the JSON forms of the store index records: saved-chat lists, Link, Index with its entries
 * and audio maps, and CopyManifest. Each is checked for exact written text, for tolerant reading
 * (missing optional keys, unknown keys, repeated keys) and for the exact error text with line and
 * column.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/model/store_index.hpp"
#include "orvale-ingest/testing/json_test_support.hpp"

namespace orvale::ingest {
namespace {

using test::error_text;

TEST(StoreIndexWrite, Forms) {
  // An empty list is written as [].
  EXPECT_EQ(serialize_saved_chat_list({}), "[]");
  EXPECT_EQ(serialize_saved_chat_list({SavedChat{"ab", {"Ann", "+1"}, 3, -5, 10, 20}}),
            R"([{"id":"ab","participants":["Ann","+1"],"message_count":3,"first_message_at":-5,"last_message_at":10,"imported_at":20}])");
  EXPECT_EQ(serialize_link(Link{"job", std::nullopt, 0}), R"({"job_id":"job","report_id":null,"position":0})");
  Index index;
  // The expected text lists "a" before "b" although "b" was filled first, while the links under
  // one key keep their given order.
  index.entries["b"] = {Link{"j1", "r1", 1}};
  index.entries["a"] = {Link{"j2", std::nullopt, 0}, Link{"j1", std::nullopt, 2}};
  EXPECT_EQ(serialize_index(index),
            R"({"entries":{"a":[{"job_id":"j2","report_id":null,"position":0},{"job_id":"j1","report_id":null,"position":2}],)"
            R"("b":[{"job_id":"j1","report_id":"r1","position":1}]}})");
  // Audio is filled only in index, which is then read back, so the audio map survives a round
  // trip. The empty Index{} writes only an entries key, leaving an empty audio map out.
  index.audio["b"] = "aud";
  EXPECT_EQ(serialize_index(Index{}), R"({"entries":{}})");
  auto back = parse_chat_index(serialize_index(index));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, index);
  // Each file is written as a [name, number] pair, not as an object.
  EXPECT_EQ(serialize_copy_manifest(CopyManifest{7, {{"chat.db", 2}, {"chat.db-wal", 0}}}),
            R"({"saved_at":7,"files":[["chat.db",2],["chat.db-wal",0]]})");
}

// A missing report_id reads as absent, and unknown keys with nested values are skipped. When a key
// repeats inside entries, the last value wins: "k" ends with one link. A missing audio key reads
// as an empty map, and a negative first_message_at is kept.
TEST(StoreIndexRead, Tolerances) {
  auto link = deserialize_link(R"({"position":3,"job_id":"j","x":{"y":[]}})");
  ASSERT_TRUE(link);
  EXPECT_EQ(*link, (Link{"j", std::nullopt, 3}));
  auto index = parse_chat_index(R"({"entries":{"k":[],"k":[{"job_id":"j","report_id":"r","position":0}]}})");
  ASSERT_TRUE(index);
  ASSERT_EQ(index->entries.size(), 1u);
  EXPECT_EQ(index->entries.at("k").size(), 1u);
  EXPECT_TRUE(index->audio.empty());
  auto chat = deserialize_saved_chat(R"({"id":"i","participants":[],"message_count":0,"first_message_at":-5,"last_message_at":0,"imported_at":0})");
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->first_message_at, -5);
  auto array_index = parse_chat_index(R"([{}])");
  ASSERT_TRUE(array_index);
}

struct Case {
  const char* input;
  const char* error;
};

TEST(StoreIndexRead, Errors) {
  // position is an unsigned 64-bit number, so negative values, fractions and exponents are
  // refused. The array form of Link needs all three elements, so report_id cannot be dropped
  // there.
  const Case links[] = {
      {R"({"job_id":"j","position":-1})", "invalid value: integer `-1`, expected u64 at line 1 column 27"},
      {R"({"job_id":"j","position":1.5})", "invalid type: floating point `1.5`, expected u64 at line 1 column 28"},
      {R"({"job_id":"j","position":1e3})", "invalid type: floating point `1000.0`, expected u64 at line 1 column 28"},
      {R"({"job_id":"j"})", "missing field `position` at line 1 column 14"},
      {R"({"position":1})", "missing field `job_id` at line 1 column 14"},
      {R"(["j",null])", "invalid length 2, expected struct Link with 3 elements at line 1 column 10"},
  };
  for (const auto& c : links) EXPECT_EQ(error_text(deserialize_link(c.input)), c.error) << c.input;
  // entries is required; audio may be missing but not null.
  EXPECT_EQ(error_text(parse_chat_index(R"({"audio":{}})")), "missing field `entries` at line 1 column 12");
  EXPECT_EQ(error_text(parse_chat_index(R"({"entries":{},"audio":null})")),
            "invalid type: unit value, expected a map at line 1 column 26");
  EXPECT_EQ(error_text(parse_saved_chat_list("{}")), "invalid type: map, expected a sequence at line 1 column 0");
  // Each manifest file entry must be exactly a two-element [string, u64] array.
  EXPECT_EQ(error_text(parse_apple_copy_manifest(R"({"saved_at":0,"files":[["a",1,2]]})")),
            "trailing characters at line 1 column 31");
  EXPECT_EQ(error_text(parse_apple_copy_manifest(R"({"saved_at":0,"files":[["a","1"]]})")),
            R"(invalid type: string "1", expected u64 at line 1 column 31)");
  EXPECT_EQ(error_text(parse_apple_copy_manifest(R"({"saved_at":0,"files":[["a"]]})")),
            "invalid length 1, expected a tuple of size 2 at line 1 column 28");
  EXPECT_EQ(error_text(parse_apple_copy_manifest(R"([0])")),
            "invalid length 1, expected struct Manifest with 2 elements at line 1 column 3");
}

}  // namespace
}  // namespace orvale::ingest
