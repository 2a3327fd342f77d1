#include <gtest/gtest.h>

#include "orvale-ingest/json/value.hpp"

namespace orvale::ingest::json {
namespace {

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

}  // namespace
}  // namespace orvale::ingest::json
