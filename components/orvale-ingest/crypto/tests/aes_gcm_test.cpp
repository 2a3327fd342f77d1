/*
 * Checks the AES-GCM key wrapper. Seal must match published outputs, open must return the text
 * only for the same key and name on unaltered input, and prepare must accept only 32-byte keys.
 * Every key comes from prepare, which can yield nothing, so each is asserted before use.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/crypto/aes_gcm.hpp"
#include "orvale-ingest/crypto/hex.hpp"

namespace orvale::ingest {
namespace {

const std::array<std::uint8_t, 32> kZeroKey{};

// Shows sealed bytes as lower-case hexadecimal so they compare with the published digits.
std::string hex_of(std::string_view s) {
  return lower_hex({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
}

// The published AES-256-GCM test cases with a zero key and nonce: without and with one block.
TEST(AesGcm, PublishedVectors) {
  const auto key = AesGcmKey::prepare(kZeroKey);
  ASSERT_TRUE(key);
  std::string empty;
  ASSERT_TRUE(key->seal({}, "", "", empty));
  EXPECT_EQ(hex_of(empty), std::string(24, '0') + "530f8afbc74536b9a963b4f1c4cb738b");
  std::string block;
  ASSERT_TRUE(key->seal({}, "", std::string(16, '\0'), block));
  EXPECT_EQ(hex_of(block), std::string(24, '0') + "cea7403d4d606b6e074ec5d3baf39d18d0d1c8a799996bf0265b98b5d48ab919");
}

TEST(AesGcm, OpensOnlyWhatItSealedUnderTheSameNameAndKey) {
  std::array<std::uint8_t, 32> other_bytes{};
  other_bytes[31] = 1;
  const auto key = AesGcmKey::prepare(kZeroKey);
  const auto other = AesGcmKey::prepare(other_bytes);
  ASSERT_TRUE(key && other);
  AesGcmKey::Nonce nonce{};
  nonce[0] = 9;
  std::string sealed;
  ASSERT_TRUE(key->seal(nonce, "index.bin", "secret text", sealed));
  // Sealing grows the text by exactly kOverhead.
  ASSERT_EQ(sealed.size(), std::string("secret text").size() + AesGcmKey::kOverhead);
  EXPECT_EQ(key->open(sealed, "index.bin"), "secret text");
  // The name is bound into the seal: the same bytes under another name are refused.
  EXPECT_FALSE(key->open(sealed, "chats.bin"));
  EXPECT_FALSE(other->open(sealed, "index.bin"));
  // One flipped bit at the start, at byte 12 or at the end must each break opening.
  for (const std::size_t at : {std::size_t{0}, std::size_t{12}, sealed.size() - 1}) {
    std::string tampered = sealed;
    tampered[at] = static_cast<char>(tampered[at] ^ 1);
    EXPECT_FALSE(key->open(tampered, "index.bin")) << at;
  }
  EXPECT_FALSE(key->open(sealed.substr(0, sealed.size() - 1), "index.bin"));
  EXPECT_FALSE(key->open(sealed.substr(0, 27), "index.bin"));
}

TEST(AesGcm, KeyMustBeThirtyTwoBytes) {
  const std::array<std::uint8_t, 31> short_key{};
  const std::array<std::uint8_t, 33> long_key{};
  EXPECT_FALSE(AesGcmKey::prepare(short_key));
  EXPECT_FALSE(AesGcmKey::prepare(long_key));
}

}  // namespace
}  // namespace orvale::ingest
