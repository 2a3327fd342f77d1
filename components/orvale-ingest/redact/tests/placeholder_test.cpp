#include <gtest/gtest.h>

#include <string>

#include "orvale-ingest/redact/placeholder.hpp"

namespace orvale::ingest {
namespace {

// Stands in for the redaction rules' site table.
std::string describe(std::string_view url) { return url.find("spotify") != std::string_view::npos ? "Spotify song" : "link"; }

TEST(RedactionPlaceholder, FixedTextsForEveryKindButUrl) {
  const std::pair<RedactionKind, const char*> cases[] = {
      {RedactionKind::email, "[email]"},     {RedactionKind::bank, "[bank]"},     {RedactionKind::gov_id, "[gov_id]"},
      {RedactionKind::card, "[card]"},       {RedactionKind::phone, "[phone]"},   {RedactionKind::address, "[address]"},
      {RedactionKind::secret, "[secret]"},   {RedactionKind::medical, "[medical]"},
  };
  for (const auto& [kind, expected] : cases) {
    EXPECT_EQ(redaction_placeholder(kind, "ann@x.org 4111 1111", std::nullopt, describe), expected);
    EXPECT_EQ(redaction_placeholder(kind, "ann@x.org", "label", describe), expected);  // a label is for links only
  }
}

TEST(RedactionPlaceholder, UrlWithAndWithoutLabel) {
  EXPECT_EQ(redaction_placeholder(RedactionKind::url, "https://open.spotify.com/track/1", std::nullopt, describe),
            "[url: Spotify song]");
  EXPECT_EQ(redaction_placeholder(RedactionKind::url, "https://open.spotify.com/track/1", "\"Song\" by Band", describe),
            "[url: Spotify song \"Song\" by Band]");
  EXPECT_EQ(redaction_placeholder(RedactionKind::url, "https://x.org/secret-token", std::nullopt, describe), "[url: link]");
}

}  // namespace
}  // namespace orvale::ingest
