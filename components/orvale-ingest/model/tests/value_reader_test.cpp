/*
 * Compares from_value, which reads a Message from an already parsed JSON value, with from_json,
 * which reads it straight from text. On the same inputs both must succeed with equal records or
 * fail with the same message, and the value path's errors carry no position. The second test pins
 * where they differ: repeated keys and arrays with surplus elements.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/json/value_reader.hpp"
#include "orvale-ingest/model/message.hpp"

namespace orvale::ingest::json {
namespace {

// A record read from a parsed value reads as it reads from the text, except that repeated keys have
// already collapsed to their last value.
TEST(FromValue, ReadsRecordsLikeTheTextReader) {
  // Two inputs read successfully (object and array form) and four fail: missing source_id,
  // negative sender, unknown kind and a fractional time.
  const std::string_view texts[] = {
      R"({"source_id":"s","sender":1,"sent_at":-5,"text":"hé","kind":"image","span_ms":[1,2],"sounds":[{"confidence":0.5,"kind":"sigh"}]})",
      R"(["s",0,7,"t","voice"])",
      R"({"sender":0,"sent_at":1,"text":"t","kind":"text"})",
      R"({"source_id":"s","sender":-1,"sent_at":1,"text":"t","kind":"text"})",
      R"({"source_id":"s","sender":0,"sent_at":1,"text":"t","kind":"words"})",
      R"({"source_id":"s","sender":0,"sent_at":1.5,"text":"t","kind":"text"})",
  };
  for (const auto text : texts) {
    const auto value = parse_json_value_text(text);
    ASSERT_TRUE(value) << text;
    const auto from_text = from_json<Message>(text);
    const auto from_tree = from_value<Message>(*value);
    // Both paths must agree on success or failure before their results are compared.
    ASSERT_EQ(from_tree.has_value(), from_text.has_value()) << text;
    if (from_text) {
      EXPECT_EQ(*from_tree, *from_text) << text;
    } else {
      EXPECT_EQ(from_tree.error().message, from_text.error().message) << text;
      // Only the message text is compared, since the value path cannot know a line or column.
      EXPECT_FALSE(from_tree.error().has_position());
    }
  }
}

TEST(FromValue, RepeatedKeysKeepTheLastValueAndSpareElementsAreRefused) {
  // The parsed value has already kept only the last source_id, so from_value reads "b" and reports
  // no duplicate.
  const auto repeated = parse_json_value_text(R"({"source_id":"a","sender":0,"sent_at":1,"text":"t","kind":"text","source_id":"b"})");
  const auto message = from_value<Message>(*repeated);
  ASSERT_TRUE(message) << message.error().text();
  EXPECT_EQ(message->source_id, "b");

  const auto long_array = parse_json_value_text(R"(["s",0,7,"t","voice",null,null,null,null,[],1])");
  const auto refused = from_value<Message>(*long_array);
  ASSERT_FALSE(refused);
  // A surplus element gives this length message in both arrays below: 11 elements for the record
  // and 3 for the span.
  EXPECT_EQ(refused.error().text(), "invalid length 11, expected fewer elements in array");

  const auto long_pair = parse_json_value_text(R"(["s",0,7,"t","voice",[1,2,3]])");
  EXPECT_EQ(from_value<Message>(*long_pair).error().text(), "invalid length 3, expected fewer elements in array");
}

}  // namespace
}  // namespace orvale::ingest::json
