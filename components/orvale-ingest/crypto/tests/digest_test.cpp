/*
 * Checks the digest helpers against published and known values. It covers HMAC-SHA-256 over
 * standard cases, a long key standing for its SHA-256, keyed digests always in store-key form, and
 * plain SHA-256 of two short texts.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/crypto/hex.hpp"
#include "orvale-ingest/crypto/keyed_digest.hpp"
#include "orvale-ingest/crypto/sha256.hpp"

namespace orvale::ingest {
namespace {

// Key bytes and message text made of one repeated value, as the vectors are written.
std::vector<std::uint8_t> repeated(std::uint8_t byte, std::size_t n) { return std::vector<std::uint8_t>(n, byte); }
std::string repeated_text(char c, std::size_t n) { return std::string(n, c); }

// RFC 4231, test cases 1 to 7 (case 5's digest is given whole; the RFC prints its first half).
TEST(HmacSha256, Rfc4231Vectors) {
  std::vector<std::uint8_t> counting;
  // Key bytes 1 through 25 in order; 26 still fits in uint8_t, so the loop ends when b reaches it.
  for (std::uint8_t b = 1; b <= 25; ++b) counting.push_back(b);
  const std::string jefe = "Jefe";
  struct Case {
    std::vector<std::uint8_t> key;
    std::string data;
    std::string_view digest;
  } cases[] = {
      {repeated(0x0b, 20), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {{jefe.begin(), jefe.end()}, "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {repeated(0xaa, 20), repeated_text('\xdd', 50), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {counting, repeated_text('\xcd', 50), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {repeated(0x0c, 20), "Test With Truncation", "a3b6167473100ee06e0c796c2955552bfa6f7c0a6a8aef8b93f860aab0cd20c5"},
      {repeated(0xaa, 131), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {repeated(0xaa, 131),
       "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
       "hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (const auto& c : cases) EXPECT_EQ(hmac_sha256(c.key, c.data), c.digest) << c.data;
}

TEST(HmacSha256, LongKeyStandsForItsSha256) {
  // 65 bytes is one over the 64-byte block, so HMAC must hash the key first and match the hashed
  // key given directly.
  const std::string long_key(65, 'k');
  const auto hashed = sha256(long_key);
  const std::vector<std::uint8_t> key(long_key.begin(), long_key.end());
  EXPECT_EQ(hmac_sha256(key, "message"), hmac_sha256(hashed, "message"));
}

TEST(HmacSha256, AlwaysSixtyFourLowerCaseDigits) {
  DigestKey key{};
  // A nonzero byte so this key differs from a default DigestKey.
  key[0] = 7;
  for (std::string_view text : {"", "a", "+44 7700 900123", "caf\xC3\xA9"}) {
    const auto digest = keyed_digest(key, text);
    // The output for any text, empty or UTF-8 included, must pass the store-key check.
    EXPECT_TRUE(is_store_key_text(digest)) << digest;
  }
  // An empty key and an empty text are keys and texts like any other.
  EXPECT_EQ(hmac_sha256({}, ""), "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
  // Changing one key byte must change the digest.
  EXPECT_NE(keyed_digest(key, "a"), keyed_digest(DigestKey{}, "a"));
}

TEST(Sha256, KnownDigests) {
  // Digests of the empty text and of abc, covering the hexadecimal form end to end.
  EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace orvale::ingest
