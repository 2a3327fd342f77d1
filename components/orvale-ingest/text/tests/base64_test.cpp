/*
 * Checks the strict padded and unpadded base64 decoders against one table. Each row gives the
 * bytes each form should yield, or nothing when that form must reject the text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "orvale-ingest/text/base64.hpp"

namespace orvale::ingest {
namespace {

struct Case {
  const char* text;
  std::optional<std::string> padded;
  std::optional<std::string> unpadded;
};

TEST(Base64, StrictForms) {
  const Case cases[] = {
      {"", "", ""},
      {"Zm9v", "foo", "foo"},
      {"Zm9vYg==", "fo" "ob", std::nullopt},
      {"Zm9vYg", std::nullopt, "foob"},
      {"Zm9vYmE=", "fooba", std::nullopt},
      {"Zm9vYmE", std::nullopt, "fooba"},
      {"Zm9vYh==", std::nullopt, std::nullopt},   // non-canonical: the last character carries set bits
      {"Zm9vYh", std::nullopt, std::nullopt},
      {"Zm9vYmF=", std::nullopt, std::nullopt},
      {"Zm9vY", std::nullopt, std::nullopt},       // 4n + 1 characters
      {"Zm9v====", std::nullopt, std::nullopt},
      {"Zm=vYg==", std::nullopt, std::nullopt},
      {"Zm9 v", std::nullopt, std::nullopt},
      {"-_8=", std::nullopt, std::nullopt},        // URL alphabet
      {"+/8=", std::string("\xfb\xff", 2), std::nullopt},
  };
  // Both decoders run on every row, so a row can show that one form accepts what the other
  // rejects, as with "Zm9vYg==" and "Zm9vYg".
  for (const Case& c : cases) {
    EXPECT_EQ(decode_base64_padded(c.text), c.padded) << c.text;
    EXPECT_EQ(decode_base64_unpadded(c.text), c.unpadded) << c.text;
  }
}

}  // namespace
}  // namespace orvale::ingest
