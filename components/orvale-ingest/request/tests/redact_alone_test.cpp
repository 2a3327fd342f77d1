#include <gtest/gtest.h>

#include "orvale-ingest/request/redact_alone.hpp"

namespace orvale::ingest {
namespace {

TEST(RedactAlone, HandsOnTheFlagWithoutPreviewsAndReturnsTheResultAsItStands) {
  struct Call {
    std::string text;
    std::uint8_t flag;
    std::size_t previews;
  };
  std::vector<Call> calls;
  // A stand-in for the request's redaction: mails become "[email]", and it says what it was given.
  const RedactTextWithPreviews stand_in = [&calls](std::string_view text, std::uint8_t flag,
                                                   const LinkPreviewTitles& previews) {
    calls.push_back({std::string(text), flag, previews.size()});
    RedactedText out;
    out.text = std::string(text);
    const std::string mail = "jo@example.org";
    if (const auto at = out.text.find(mail); at != std::string::npos) {
      out.text.replace(at, mail.size(), "[email]");
      out.matches.push_back({RedactionKind::email, mail, "[email]"});
    }
    return out;
  };

  const RedactedText redacted = redact_alone("write to jo@example.org", 7, stand_in);
  EXPECT_EQ(redacted.text, "write to [email]");
  EXPECT_EQ(redacted.matches, (std::vector<RedactionMatch>{{RedactionKind::email, "jo@example.org", "[email]"}}));
  const RedactedText plain = redact_alone("", 0, stand_in);
  EXPECT_EQ(plain.text, "");
  EXPECT_TRUE(plain.matches.empty());

  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].text, "write to jo@example.org");
  EXPECT_EQ(calls[0].flag, 7);
  EXPECT_EQ(calls[0].previews, 0u);
  EXPECT_EQ(calls[1].flag, 0);
}

}  // namespace
}  // namespace orvale::ingest
