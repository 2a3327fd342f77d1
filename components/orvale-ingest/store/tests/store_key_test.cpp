/*
 * Tests load_or_create_store_key against a secret held in memory. A stored text of exactly 64 hex
 * digits, in either case, reads back as its bytes. Any other text is reported as malformed and is
 * never rewritten. An unset secret gets one fresh key written to it, and a failure to read or
 * write surfaces as a keychain error. Slot's lambdas capture this, so a Slot must outlive the
 * calls that use its reader and writer.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "orvale-ingest/crypto/hex.hpp"
#include "orvale-ingest/store/store_key.hpp"

namespace orvale::ingest {
namespace {

// A secret held in a variable, with the reader and writer the key routine takes.
struct Slot {
  std::optional<std::string> text;
  // Setting either failure makes the matching callback fail with that text; writes counts every
  // write attempt, failed ones included.
  std::optional<std::string> read_failure, write_failure;
  int writes = 0;
  SecretReader reader() {
    return [this]() -> std::expected<std::optional<SecretText>, std::string> {
      if (read_failure) return std::unexpected(*read_failure);
      // An absent secret is a successful empty read, and that is the case that leads to a new key
      // being created.
      if (!text) return std::nullopt;
      return SecretText(*text);
    };
  }
  SecretWriter writer() {
    return [this](const SecretText& t) -> std::expected<void, std::string> {
      // The count goes up before the failure check, so a failing write still shows as one attempt.
      ++writes;
      if (write_failure) return std::unexpected(*write_failure);
      text = t.str();
      return {};
    };
  }
};

// Bytes 0 to 31 in lowercase hex, so it decodes to the key built below, where expected[i] == i.
const std::string kLower = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

TEST(StoreKey, StoredTextForms) {
  InstallKey expected{};
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<std::uint8_t>(i);
  std::string upper = kLower;
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const struct {
    std::string text;
    std::optional<InstallKey> key;
  } cases[] = {
      {kLower, expected},
      {upper, expected},
      {kLower.substr(0, 63), std::nullopt},
      {kLower + "0", std::nullopt},
      {fmt::format("g{}", kLower.substr(1)), std::nullopt},
      {kLower.substr(0, 63) + "g", std::nullopt},
      {fmt::format("+1{}", kLower.substr(2)), std::nullopt},
      {"", std::nullopt},
  };
  // The failing cases are 63 digits, 65 digits, a non-hex first or last digit, a "+1" prefix at
  // full length, and empty text.
  for (const auto& c : cases) {
    Slot slot{c.text, std::nullopt, std::nullopt};
    const auto key = load_or_create_store_key(slot.reader(), slot.writer());
    if (c.key) {
      EXPECT_EQ(key.value(), *c.key) << c.text;
    } else {
      ASSERT_FALSE(key) << c.text;
      EXPECT_EQ(display_error_text(key.error()), "stored install key is malformed");
    }
    EXPECT_EQ(slot.text, c.text) << "the stored text is never changed";
    EXPECT_EQ(slot.writes, 0);
  }
}

TEST(StoreKey, UnsetSecretGetsANewKeyReadBackLater) {
  Slot slot;
  const auto created = load_or_create_store_key(slot.reader(), slot.writer());
  ASSERT_TRUE(created);
  ASSERT_TRUE(slot.text);
  EXPECT_TRUE(is_store_key_text(*slot.text)) << *slot.text;
  // The second call reads back the text that was written instead of creating a new key, so there
  // is one write in total.
  EXPECT_EQ(load_or_create_store_key(slot.reader(), slot.writer()).value(), *created);
  EXPECT_EQ(slot.writes, 1);
  Slot another;
  // A second empty slot gets a different key, so a created key is not a fixed value.
  EXPECT_NE(load_or_create_store_key(another.reader(), another.writer()).value(), *created);
}

TEST(StoreKey, CredentialStoreFailuresAreKeychainErrors) {
  Slot unreadable{std::nullopt, "access denied", std::nullopt};
  EXPECT_EQ(display_error_text(load_or_create_store_key(unreadable.reader(), unreadable.writer()).error()),
            "keychain: access denied");
  Slot unwritable{std::nullopt, std::nullopt, "disk full"};
  EXPECT_EQ(display_error_text(load_or_create_store_key(unwritable.reader(), unwritable.writer()).error()),
            "keychain: disk full");
  EXPECT_EQ(unwritable.writes, 1) << "nothing is retried";
  // A failed write leaves the slot unset.
  EXPECT_FALSE(unwritable.text);
}

}  // namespace
}  // namespace orvale::ingest
