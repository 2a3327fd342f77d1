/*
 * Checks how one attachment summary column is split: records are split on the 0x1e byte, and each
 * record into at most three fields on the 0x1f byte, giving MIME type, name and file name. A field
 * with no separator before it becomes nullopt, while a present but empty field stays an empty
 * string.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/sources/imessage/attachment_summary.hpp"

namespace orvale::ingest {
namespace {

using S = AttachmentSummary;
constexpr char kUnit[] = "\x1f";
constexpr char kRecord[] = "\x1e";

TEST(SplitAttachmentSummary, RecordsAndFields) {
  const std::string two = std::string("image/jpeg") + kUnit + "a.jpg" + kUnit + "/p/a.jpg" + kRecord + "video/quicktime" +
                          kUnit + "a.mov" + kUnit + "/p/a.mov";
  struct Case { const char* name; std::string column; std::vector<S> expected; };
  // Splitting keeps empty pieces, so n record separators give n+1 summaries: two separators alone
  // give three empty summaries. A fourth field is not cut off but stays in the file name together
  // with its separator.
  const Case cases[] = {
      {"two full records", two, {{"image/jpeg", "a.jpg", "/p/a.jpg"}, {"video/quicktime", "a.mov", "/p/a.mov"}}},
      {"the empty column", "", {{"", std::nullopt, std::nullopt}}},
      {"a trailing record separator", std::string("m") + kUnit + "n" + kUnit + "f" + kRecord,
       {{"m", "n", "f"}, {"", std::nullopt, std::nullopt}}},
      {"four fields keep the rest in the file name", std::string("m") + kUnit + "n" + kUnit + "f" + kUnit + "x",
       {{"m", "n", std::string("f") + kUnit + "x"}}},
      {"no separator", "image/png", {{"image/png", std::nullopt, std::nullopt}}},
      {"one separator", std::string("image/png") + kUnit, {{"image/png", "", std::nullopt}}},
      {"present but empty pieces", std::string(kUnit) + kUnit, {{"", "", ""}}},
      {"empty records between", std::string(kRecord) + kRecord, {{"", {}, {}}, {"", {}, {}}, {"", {}, {}}}},
  };
  for (const auto& c : cases) EXPECT_EQ(split_attachment_summary(c.column), c.expected) << c.name;
}

}  // namespace
}  // namespace orvale::ingest
