#include <gtest/gtest.h>

#include "orvale-ingest/request/redact_alone.hpp"

namespace orvale::ingest {
namespace {

TEST(RedactAlone, RedactsForTheRegionWithoutLinkNotes) {
  const RedactedText mail = redact_alone("write to jo@example.org", "US");
  EXPECT_EQ(mail.text, "write to [email]");
  EXPECT_EQ(mail.hits, (std::vector<RedactionHit>{{"jo@example.org", RedactionKind::email, std::nullopt}}));

  // The region reaches the phone rule: a national number reads as a phone in its own region.
  const std::string_view call = "call (415) 555-0132 tonight";
  EXPECT_EQ(redact_alone(call, "US"), redact_text(call, "US"));
  EXPECT_EQ(redact_alone(call, "US").text, "call [phone] tonight");

  const RedactedText empty = redact_alone("", "US");
  EXPECT_EQ(empty.text, "");
  EXPECT_TRUE(empty.hits.empty());
}

}  // namespace
}  // namespace orvale::ingest
