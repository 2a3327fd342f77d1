/*
 * Checks that drop_text_members removes entries ending in ".txt" in any case and keeps every other
 * name.
 */
#include <gtest/gtest.h>

#include <map>

#include "orvale-ingest/sources/whatsapp/export_members.hpp"

namespace orvale::ingest {
namespace {

TEST(DropTextMembers, KeepsOnlyMedia) {
  // "txt" lacks the dot and "a.txt.jpg" ends otherwise, so both stay.
  std::map<std::string, int> index{{"_chat.txt", 1}, {"Notes.TXT", 2}, {"photo.jpg", 3}, {"txt", 4}, {"a.txt.jpg", 5}};
  drop_text_members(index);
  EXPECT_EQ(index, (std::map<std::string, int>{{"a.txt.jpg", 5}, {"photo.jpg", 3}, {"txt", 4}}));
}

}  // namespace
}  // namespace orvale::ingest
