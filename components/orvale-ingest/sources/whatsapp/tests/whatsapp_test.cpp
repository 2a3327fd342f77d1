#include <gtest/gtest.h>

#include "orvale-ingest/sources/whatsapp/whatsapp.hpp"

namespace orvale::ingest {
namespace {

TEST(ReadWhatsAppConversation, BracketedFirstThenDash) {
  struct Case {
    const char* name;
    std::string_view text;
    std::optional<std::string_view> first_text;  // none: the conversation has no messages
  };
  const std::vector<Case> cases{
      {"bracketed", "[1/2/23, 9:05 AM] Ann: from an iPhone\n", "from an iPhone"},
      {"dash", "03/04/2023, 14:20 - Ann: from an Android phone\n", "from an Android phone"},
      // Each form reads only its own lines; the dash ones are tried only when no bracketed one gave a message.
      {"both, bracketed wins", "03/04/2023, 14:20 - Ann: dash\n[1/2/23, 9:05 AM] Ann: bracketed\n",
       "bracketed"},
      {"bracketed notices only, then dash",
       "03/04/2023, 14:20 - Ann: dash\n[1/2/23, 9:05 AM] Ann: This message was deleted\n",
       "dash\n[1/2/23, 9:05 AM] Ann: This message was deleted"},
      {"neither", "hello\n", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto result = read_whatsapp_conversation(c.text, "UTC", kNoSelfLabel);
    if (c.first_text) {
      ASSERT_TRUE(result) << c.name << ": " << display_error_text(result.error());
      EXPECT_EQ(result->messages.front().text, *c.first_text) << c.name;
    } else {
      ASSERT_FALSE(result) << c.name;
      EXPECT_EQ(result.error().kind(), IngestError::Kind::EmptyConversation) << c.name;
    }
  }
  // Any other failure is final: the dash form is not tried.
  const auto zone = read_whatsapp_conversation("03/04/2023, 14:20 - Ann: x", "Nowhere/City", "Me");
  ASSERT_FALSE(zone);
  EXPECT_EQ(zone.error().kind(), IngestError::Kind::TimeZone);
}

}  // namespace
}  // namespace orvale::ingest
