/*
 * Tests the stored-source record, a tagged union whose "kind" key selects imessage or import. The
 * writer must give exact bytes, and stored_source_key must give a fixed key for them. Reading
 * accepts the tag in any position, an array form, unknown keys and nested shorthands. Writing what
 * was read gives canonical bytes, which read back and write out the same again.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/model/stored_source.hpp"
#include "orvale-ingest/testing/json_test_support.hpp"

namespace orvale::ingest {
namespace {

using test::error_text;

// Golden bytes and their digest, computed with sha256sum.
constexpr const char* kChat42 = R"({"kind":"imessage","conversation":{"type":"chat","id":42},"start":null,"end":null})";
// A digest of kChat42's exact bytes, so any change in key order, spacing or null handling in the
// writer also changes the key.
constexpr const char* kChat42Key = "6c251a62a512d6156a2e0876a70ae5c1d896b22f7b54b7ebc3552afea60870cd";

TEST(StoredSourceWrite, Chat42GoldenBytesAndKey) {
  // For imessage, start and end are written as null even when absent.
  const StoredSource s = StoredImessage{ConversationRef::of_chat(42), std::nullopt, std::nullopt, {}};
  EXPECT_EQ(serialize_stored_source(s), kChat42);
  EXPECT_EQ(stored_source_key(s), kChat42Key);
}

// The imported conversation is written with a blank of [0,0] although the test never sets one. The
// audio key is left out when absent and written as a string when present.
TEST(StoredSourceWrite, ImportWithAndWithoutAudio) {
  Conversation c;
  c.source = SourceKind::recording;
  StoredImport import{c, std::nullopt};
  EXPECT_EQ(serialize_stored_source(import),
            R"({"kind":"import","conversation":{"source":"recording","participants":[],"messages":[],"blank":[0,0]}})");
  import.audio = std::string(64, 'a');
  EXPECT_EQ(serialize_stored_source(import),
            R"({"kind":"import","conversation":{"source":"recording","participants":[],"messages":[],"blank":[0,0]},"audio":")" +
                std::string(64, 'a') + "\"}");
}

// Accepted inputs: the kind key after the other keys, surrounding whitespace, unknown keys, an
// empty whatsapp list (dropped when written), a positional array form, a conversation type or
// message kind as a single-key object, a null audio, and a conversation given as an array.
TEST(StoredSourceRead, TagAnywhereAndTolerances) {
  const struct {
    const char* input;
    const char* rewritten;
  } cases[] = {
      {R"( {"start":null,"end":null,"conversation":{"id":42,"type":"chat"},"kind":"imessage"} )", kChat42},
      {R"({"conversation":{"type":"chat","id":42},"kind":"imessage","whatsapp":[],"other":{"k":[1,2]}})", kChat42},
      {R"(["imessage",{"type":"chat","id":42},null,null])", kChat42},
      {R"({"kind":"imessage","conversation":{"type":{"chat":{}},"id":42}})", kChat42},
      {R"({"kind":"imessage","conversation":{"type":"contact","id":"k"},"start":5,"end":5})",
       R"({"kind":"imessage","conversation":{"type":"contact","id":"k"},"start":5,"end":5})"},
      {R"(["import",{"source":"sms","participants":[],"messages":[]}])",
       R"({"kind":"import","conversation":{"source":"sms","participants":[],"messages":[],"blank":[0,0]}})"},
      {R"({"audio":null,"kind":"import","conversation":["sms",[],[]]})",
       R"({"kind":"import","conversation":{"source":"sms","participants":[],"messages":[],"blank":[0,0]}})"},
      {R"({"kind":"imessage","conversation":{"type":"chat","id":1},"whatsapp":[{"source":"whatsapp","participants":[],"messages":[{"kind":{"voice":{}},"text":"","sent_at":0,"sender":0,"source_id":"x"}]}]})",
       R"({"kind":"imessage","conversation":{"type":"chat","id":1},"start":null,"end":null,"whatsapp":[{"source":"whatsapp","participants":[],"messages":[{"source_id":"x","sender":0,"sent_at":0,"text":"","kind":"voice"}],"blank":[0,0]}]})"},
  };
  // Each input must be written as its canonical form. That form must read back and write
  // identically, so writing is stable after one pass.
  for (const auto& c : cases) {
    auto s = parse_stored_source_json(c.input);
    ASSERT_TRUE(s) << c.input << ": " << s.error().text();
    EXPECT_EQ(serialize_stored_source(*s), c.rewritten) << c.input;
    // Reading the written bytes again writes the same bytes.
    auto again = parse_stored_source_json(serialize_stored_source(*s));
    ASSERT_TRUE(again);
    EXPECT_EQ(serialize_stored_source(*again), c.rewritten);
  }
}

struct Case {
  const char* input;
  const char* error;
};

TEST(StoredSourceRead, Errors) {
  // Errors about the tag and about trailing characters carry a position, as does a missing kind.
  // Length errors in the array form and errors found inside the fields carry none. A message kind
  // given as a map with two keys is refused.
  const Case cases[] = {
      {R"({"conversation":{"type":"chat","id":1}})", "missing field `kind` at line 1 column 39"},
      {R"({"kind":"email"})", "unknown variant `email`, expected `imessage` or `import` at line 1 column 15"},
      {R"({"kind":"import","kind":"import"})", "duplicate field `kind` at line 1 column 23"},
      {R"({"kind":1})", "invalid type: integer `1`, expected variant identifier at line 1 column 9"},
      {R"("imessage")", R"(invalid type: string "imessage", expected internally tagged enum StoredSource at line 1 column 10)"},
      {"3", "invalid type: integer `3`, expected internally tagged enum StoredSource at line 1 column 1"},
      {"[]", "missing field `kind` at line 1 column 2"},
      {R"(["imessage",{"type":"chat","id":1}])", "invalid length 1, expected struct variant StoredSource::Imessage with 4 elements"},
      {R"(["import"])", "invalid length 0, expected struct variant StoredSource::Import with 2 elements"},
      {R"(["import",["sms",[],[]],null,1])", "invalid length 3, expected 2 elements in sequence"},
      {R"({"kind":"import"})", "missing field `conversation`"},
      {R"({"kind":"imessage","conversation":{"type":"chat","id":1},"whatsapp":null})",
       "invalid type: unit value, expected a sequence"},
      {R"({"kind":"imessage","conversation":{"type":"chat","id":1},"start":18446744073709551615})",
       "invalid value: integer `18446744073709551615`, expected i64"},
      {R"({"kind":"imessage","conversation":{"type":"chat","id":1},"start":1,"start":2})", "duplicate field `start`"},
      {R"({"kind":"imessage","conversation":{"type":"chat","id":1},"whatsapp":[{"source":"sms","participants":[],"messages":[{"kind":{"text":null,"image":null}}]}]})",
       "invalid value: map, expected map with a single key"},
      {R"({"kind":"import","conversation":["sms",[],[]]} x)", "trailing characters at line 1 column 48"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_text(parse_stored_source_json(c.input)), c.error) << c.input;
}

}  // namespace
}  // namespace orvale::ingest
