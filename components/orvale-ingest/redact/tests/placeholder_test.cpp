#include <gtest/gtest.h>

#include <string>

#include "orvale-ingest/redact/placeholder.hpp"

namespace orvale::ingest {
namespace {

TEST(RedactionPlaceholder, FixedTextsForEveryKindButUrl) {
  const std::pair<RedactionKind, const char*> cases[] = {
      {RedactionKind::email, "[email]"},     {RedactionKind::bank, "[bank]"},     {RedactionKind::gov_id, "[gov_id]"},
      {RedactionKind::card, "[card]"},       {RedactionKind::phone, "[phone]"},   {RedactionKind::address, "[address]"},
      {RedactionKind::secret, "[secret]"},   {RedactionKind::medical, "[medical]"},
  };
  for (const auto& [kind, expected] : cases) {
    EXPECT_EQ(redaction_placeholder({"ann@x.org 4111 1111", kind, std::nullopt}), expected);
    EXPECT_EQ(redaction_placeholder({"ann@x.org", kind, "label"}), expected);  // a note is for links only
  }
}

TEST(RedactionPlaceholder, UrlDescribedWithAndWithoutNote) {
  EXPECT_EQ(redaction_placeholder({"https://open.spotify.com/track/1?si=2", RedactionKind::url, std::nullopt}),
            "[url: Spotify song]");
  EXPECT_EQ(redaction_placeholder({"https://open.spotify.com/track/1?si=2", RedactionKind::url, "\"Song\" by Band"}),
            "[url: Spotify song \"Song\" by Band]");
  EXPECT_EQ(redaction_placeholder({"https://x.org/secret-token?a=1", RedactionKind::url, std::nullopt}), "[url: x.org]");
  EXPECT_EQ(redaction_placeholder({"https://\xC3\xA9.org/?a=1", RedactionKind::url, std::nullopt}), "[url: link]");
}

TEST(RedactionPlaceholder, KindNamesInDeclaredOrder) {
  const char* names[] = {"url", "email", "bank", "gov_id", "card", "phone", "address", "secret", "medical"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(redaction_kind_name(static_cast<RedactionKind>(i)), names[i]);
}

}  // namespace
}  // namespace orvale::ingest
