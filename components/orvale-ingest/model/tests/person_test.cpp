/*
 * Tests the JSON forms of Person, Handle and ConversationRef: the exact written text, the inputs
 * the readers accept, and the exact error text for bad input. Person and Handle are read both
 * through their text readers and through from_tree, whose errors carry no position.
 * ConversationRef is read only from text.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/model/conversation_ref.hpp"
#include "orvale-ingest/model/person.hpp"
#include "orvale-ingest/testing/json_test_support.hpp"

namespace orvale::ingest {
namespace {

using test::error_text;
using test::from_tree;

// In field order: is_self true, a single Handle::me(), no name, and context false.
Person self_participant() { return Person{true, {Handle::me()}, std::nullopt, false}; }

// An absent name is still written, as null, while a false context is left out, leaving three keys.
TEST(PersonWrite, SelfParticipantHasThreeKeys) {
  std::string out;
  serialize_person(self_participant(), out);
  EXPECT_EQ(out, R"({"is_self":true,"handles":[{"type":"me"}],"name":null})");
}

// An empty name is written as "", not null, and context appears because it is true. Each raw
// handle is written as a type key plus a value key.
TEST(PersonWrite, ContextOnlyWhenTrueAndEmptyNameKept) {
  const Person p{false, {Handle::raw("+15551234567"), Handle::raw("a@b.c")}, std::string(""), true};
  const std::string text = json::to_json(p);
  EXPECT_EQ(text,
            R"({"is_self":false,"handles":[{"type":"raw","value":"+15551234567"},{"type":"raw","value":"a@b.c"}],)"
            R"("name":"","context":true})");
  auto back = deserialize_person(text);
  ASSERT_TRUE(back) << back.error().text();
  EXPECT_EQ(*back, p);
}

// The accepted forms are: keys in any order, with name and context missing; an unknown "extra" key
// skipped; a null value on a me handle; array forms with three or four elements; a handle as a
// [tag, value] pair; and the type given as a single-key object.
TEST(PersonRead, AcceptedForms) {
  const struct {
    const char* input;
    Person expected;
  } cases[] = {
      {R"({"handles":[],"is_self":false})", Person{false, {}, std::nullopt, false}},
      {R"({"is_self":true,"handles":[{"type":"me","value":null}],"name":null,"extra":{"a":[1]}})", self_participant()},
      {R"([true,[{"type":"me"}],null])", self_participant()},
      {R"([false,[["raw","x"]],"Ann",true])", Person{false, {Handle::raw("x")}, "Ann", true}},
      {R"({"is_self":false,"handles":[{"value":"x","type":"raw"}]})", Person{false, {Handle::raw("x")}, std::nullopt, false}},
      {R"({"is_self":false,"handles":[{"type":{"raw":null},"value":"x"}]})", Person{false, {Handle::raw("x")}, std::nullopt, false}},
  };
  // Each input must give the expected Person through both the text reader and the tree reader.
  for (const auto& c : cases) {
    auto text = deserialize_person(c.input);
    ASSERT_TRUE(text) << c.input << ": " << text.error().text();
    EXPECT_EQ(*text, c.expected) << c.input;
    auto tree = from_tree<Person>(c.input);
    ASSERT_TRUE(tree) << c.input << ": " << tree.error().text();
    EXPECT_EQ(*tree, c.expected) << c.input;
  }
}

struct Case {
  const char* input;
  const char* error;
};

// context may be omitted but not null. In the array form two elements are too few, although three
// are accepted above.
TEST(PersonRead, TextErrors) {
  const Case cases[] = {
      {R"({"handles":[]})", "missing field `is_self` at line 1 column 14"},
      {R"({"is_self":true})", "missing field `handles` at line 1 column 16"},
      {R"({"is_self":true,"handles":[],"context":null})", "invalid type: unit value, expected a boolean at line 1 column 43"},
      {R"({"is_self":true,"handles":null})", "invalid type: unit value, expected a sequence at line 1 column 30"},
      {R"({"is_self":true,"handles":[],"name":1})", "invalid type: integer `1`, expected a string at line 1 column 37"},
      {R"([true,[]])", "invalid length 2, expected struct Person with 4 elements at line 1 column 9"},
      {R"("x")", R"(invalid type: string "x", expected struct Person at line 1 column 3)"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_text(deserialize_person(c.input)), c.error) << c.input;
}

// A me handle takes no value; a string is refused, though null was accepted above. Variant names
// are case-sensitive. The array form needs both the tag and the value, and the text reader reports
// a third element as trailing characters.
TEST(HandleRead, Errors) {
  const Case text_cases[] = {
      {R"({"value":"x"})", "missing field `type` at line 1 column 13"},
      {R"({"type":"raw"})", "missing field `value` at line 1 column 14"},
      {R"({"type":"me","value":"x"})", R"(invalid type: string "x", expected unit variant Handle::Me at line 1 column 24)"},
      {R"({"type":"Me"})", "unknown variant `Me`, expected `me` or `raw` at line 1 column 12"},
      {R"({"type":"me","type":"me"})", "duplicate field `type` at line 1 column 19"},
      {R"({"type":"raw","value":"a","value":"b"})", "duplicate field `value` at line 1 column 33"},
      {R"({"value":1,"type":"raw"})", "invalid type: integer `1`, expected a string at line 1 column 24"},
      {R"(["me"])", "invalid length 1, expected adjacently tagged enum Handle at line 1 column 6"},
      {R"([])", "invalid length 0, expected adjacently tagged enum Handle at line 1 column 2"},
      {R"(["raw","x",1])", "trailing characters at line 1 column 12"},
      {R"(5)", "invalid type: integer `5`, expected adjacently tagged enum Handle at line 1 column 1"},
  };
  for (const auto& c : text_cases) EXPECT_EQ(error_text(deserialize_handle(c.input)), c.error) << c.input;
  // The same kind of inputs through the tree: no positions, and a surplus element is reported as
  // the array's length.
  const Case tree_cases[] = {
      {R"(["raw","x",1])", "invalid length 3, expected 2 elements in sequence"},
      {R"({"value":"x"})", "missing field `type`"},
      {R"({"type":"me","value":{}})", "invalid type: map, expected unit variant Handle::Me"},
  };
  for (const auto& c : tree_cases) EXPECT_EQ(error_text(from_tree<Handle>(c.input)), c.error) << c.input;
}

// A chat id is a signed 64-bit number, so negative ids are written as they are; a contact id is a
// string. Reading accepts id before type.
TEST(ConversationRefForms, WrittenAndRead) {
  EXPECT_EQ(json::to_json(ConversationRef::of_chat(42)), R"({"type":"chat","id":42})");
  EXPECT_EQ(json::to_json(ConversationRef::of_chat(-3)), R"({"type":"chat","id":-3})");
  EXPECT_EQ(json::to_json(ConversationRef::of_contact("c1")), R"({"type":"contact","id":"c1"})");
  auto r = deserialize_conversation_ref(R"({"id":0,"type":"chat"})");
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, ConversationRef::of_chat(0));
  // The id's type must match the tag, 2^63 overflows i64, and only contact and chat are valid
  // variants.
  const Case cases[] = {
      {R"({"type":"chat","id":"42"})", R"(invalid type: string "42", expected i64 at line 1 column 24)"},
      {R"({"type":"contact","id":4})", "invalid type: integer `4`, expected a string at line 1 column 24"},
      {R"({"type":"chat","id":9223372036854775808})",
       "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 39"},
      {R"({"type":"chat"})", "missing field `id` at line 1 column 15"},
      {R"({"type":"group","id":1})", "unknown variant `group`, expected `contact` or `chat` at line 1 column 15"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_text(deserialize_conversation_ref(c.input)), c.error) << c.input;
}

}  // namespace
}  // namespace orvale::ingest
