/*
 * Checks mime_params: names trimmed and lower-cased, values unquoted, a later repeat of a name
 * replacing the earlier one, entries without '=' dropped, and no input giving an empty map.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/sources/email/mime_params.hpp"

namespace orvale::ingest {
namespace {

using Params = std::map<std::string, std::string>;

TEST(MimeParams, NamesLoweredValuesUnquoted) {
  EXPECT_EQ(mime_params({" charset = \"UTF-8\"", " NAME=\"my file.txt\"", " format=flowed", " junk", " charset=latin1"}),
            (Params{{"charset", "latin1"}, {"name", "my file.txt"}, {"format", "flowed"}}));
  EXPECT_EQ(mime_params({"boundary=\"\"a=b\"\""}), (Params{{"boundary", "a=b"}}));  // the rest after the first =
  EXPECT_TRUE(mime_params({}).empty());
}

}  // namespace
}  // namespace orvale::ingest
