/*
 * Tests JsonValue and JsonDocument. Object members come out sorted by key bytes with one entry per
 * key, and when a key repeats, the last value wins, judged after escapes in the key are decoded. A
 * parsed document owns its own strings, so it outlives the input text and survives a move. Exactly
 * one type accessor answers for each value. Building from a buffered ContentTree with
 * to_json_value gives a document equal to parsing the same text.
 */
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "orvale-ingest/json/value.hpp"

namespace orvale::ingest::json {
namespace {

// Keys are compared by raw bytes: "B" (0x42) sorts before "a" and "b", the multibyte key sorts
// last, and "a" stays a single member holding the later value, 2.
TEST(JsonValueObject, RepeatedKeyKeepsTheLastValueAndMembersAreInByteOrder) {
  auto v = parse_json_value_text(R"({"b":1,"a":1,"\u00e9":0,"a":2,"B":3})");
  ASSERT_TRUE(v) << v.error().text();
  const auto& o = *v->as_object();
  ASSERT_EQ(o.size(), 4u);
  EXPECT_EQ(o[0].first, "B");
  EXPECT_EQ(o[1].first, "a");
  EXPECT_EQ(o[2].first, "b");
  EXPECT_EQ(o[3].first, "\xC3\xA9");
  ASSERT_NE(v->find("a"), nullptr);
  EXPECT_EQ(v->find("a")->as_number()->u, 2u);
  EXPECT_EQ(v->find("c"), nullptr);
}

TEST(JsonValueObject, EscapedKeysAreDecodedBeforeComparison) {
  auto v = parse_json_value_text(R"({"a":1,"\u0061":2})");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->as_object()->size(), 1u);
  EXPECT_EQ(v->find("a")->as_number()->u, 2u);
}

// A value belongs to its document: a copy could outlive the memory it points into.
static_assert(!std::is_copy_constructible_v<JsonValue> && !std::is_copy_assignable_v<JsonValue>);

TEST(JsonDocument, OwnsItsStringsAndSurvivesAMove) {
  auto input = std::make_unique<std::string>(R"({"k\u0065y":["plain","esc\naped",-12,3.5,true,null,{}],"n":"x"})");
  auto parsed = parse_json_value_text(*input);
  ASSERT_TRUE(parsed) << parsed.error().text();
  // Freeing the source text before any read shows that every string and every number's text are
  // stored inside the document.
  input.reset();  // the document must not view the text it was read from
  const JsonDocument doc = std::move(*parsed);
  EXPECT_TRUE(parsed->is_null());
  const JsonValue* list = doc.find("key");
  ASSERT_NE(list, nullptr);
  const auto& a = *list->as_array();
  ASSERT_EQ(a.size(), 7u);
  EXPECT_EQ(*a[0].as_string(), "plain");
  EXPECT_EQ(*a[1].as_string(), "esc\naped");
  // A number keeps its source text alongside its signed and floating views.
  EXPECT_EQ(a[2].as_number()->text, "-12");
  EXPECT_EQ(a[2].as_number()->i, -12);
  EXPECT_EQ(a[2].as_number()->f, -12.0);
  EXPECT_EQ(a[3].as_number()->f, 3.5);
  EXPECT_EQ(*a[4].as_bool(), true);
  EXPECT_TRUE(a[5].is_null());
  EXPECT_TRUE(a[6].as_object()->empty());
  EXPECT_EQ(*doc.find("n")->as_string(), "x");
}

TEST(JsonDocument, EachValueHasExactlyOneType) {
  struct Case { const char* json; JsonValue::Type type; };
  const Case cases[] = {
      {"null", JsonValue::Type::Null},     {"false", JsonValue::Type::Bool}, {"0", JsonValue::Type::Number},
      {"-1e3", JsonValue::Type::Number},   {"\"\"", JsonValue::Type::String}, {"\"a\"", JsonValue::Type::String},
      {"[]", JsonValue::Type::Array},      {"{}", JsonValue::Type::Object},
  };
  for (const auto& c : cases) {
    const auto v = parse_json_value_text(c.json);
    ASSERT_TRUE(v) << c.json;
    EXPECT_EQ(v->type(), c.type) << c.json;
    EXPECT_EQ(v->is_null(), c.type == JsonValue::Type::Null) << c.json;
    EXPECT_EQ(v->as_bool() != nullptr, c.type == JsonValue::Type::Bool) << c.json;
    EXPECT_EQ(v->as_number() != nullptr, c.type == JsonValue::Type::Number) << c.json;
    EXPECT_EQ(v->as_string() != nullptr, c.type == JsonValue::Type::String) << c.json;
    EXPECT_EQ(v->as_array() != nullptr, c.type == JsonValue::Type::Array) << c.json;
    EXPECT_EQ(v->as_object() != nullptr, c.type == JsonValue::Type::Object) << c.json;
    // find on a value that is not an object gives nullptr instead of failing.
    EXPECT_EQ(v->find("a"), nullptr) << c.json;
  }
}

// Large objects take another sort than small ones, and many distinct keys pass through the same
// slots of the key table: every key must still be its own.
TEST(JsonValueObject, LargeObjectsWithManyKeysAndRepeats) {
  std::string text = "[";
  for (int copy = 0; copy < 2; ++copy) {
    if (copy) text += ',';
    text += '{';
    for (int k = 0; k < 3000; ++k) {
      if (k) text += ',';
      // Because 7919 is prime and does not divide 3000, (k*7919)%3000 visits each of 0..2999
      // exactly once in scrambled order; for example, k=1 writes the key "k1919" with the value 1.
      text += "\"k" + std::to_string((k * 7919) % 3000) + "\":" + std::to_string(k);
    }
    // A final repeat of "k5" must replace the earlier member rather than add one, so the size
    // stays 3000.
    text += ",\"k5\":-1}";
  }
  text += ']';
  const auto v = parse_json_value_text(text);
  ASSERT_TRUE(v) << v.error().text();
  for (const JsonValue& object : *v->as_array()) {
    const auto& members = *object.as_object();
    ASSERT_EQ(members.size(), 3000u);
    // A strict order confirms both that the members are sorted and that no key survived twice.
    for (std::size_t i = 1; i < members.size(); ++i) EXPECT_LT(members[i - 1].first, members[i].first);
    for (int k = 0; k < 3000; ++k) {
      const JsonValue* member = object.find(fmt::format("k{}", k));
      ASSERT_NE(member, nullptr) << k;
      if (k == 5) {
        EXPECT_EQ(member->as_number()->i, -1);
      } else {
        // The stored value u is the k it was written with, so mapping u back through the same
        // formula must yield the key being looked up.
        EXPECT_EQ((member->as_number()->u * 7919) % 3000, static_cast<std::uint64_t>(k));
      }
    }
  }
}

TEST(JsonDocument, FromABufferedTreeAsFromText) {
  const std::string text = R"({"b":[1,-2,2.5,"s\u00e9",false,null],"a":{"x":{}},"b":"last","c":[]})";
  TextReader rd(text);
  ContentTree tree;
  auto root = tree.parse_value(rd);
  ASSERT_TRUE(root);
  const JsonDocument from_tree = to_json_value(tree.ref(*root));
  const auto from_text = parse_json_value_text(text);
  ASSERT_TRUE(from_text);
  // Both paths keep the later "b", and the tree conversion must match the text parse member for
  // member.
  EXPECT_TRUE(from_tree == *from_text);
  EXPECT_EQ(*from_tree.find("b")->as_string(), "last");
  const auto other = parse_json_value_text(R"({"b":"last","a":{"x":[]},"c":[]})");
  // The only difference here is x holding [] instead of {}, so equality also compares value types
  // nested inside objects.
  EXPECT_FALSE(from_tree == *other);
}

}  // namespace
}  // namespace orvale::ingest::json
