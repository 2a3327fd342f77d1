#include <gtest/gtest.h>

#include "orvale-ingest/crypto/sha1.hpp"

namespace orvale::ingest {
namespace {

// FIPS 180 examples, and a backup file name checked with sha1sum.
TEST(Sha1, KnownDigests) {
  const struct {
    std::string_view text, digest;
  } cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {"HomeDomain-Library/SMS/sms.db", "3d0d7e5fb2ce288813306e4d4636395e047a3d28"},
  };
  for (const auto& c : cases) EXPECT_EQ(sha1_hex(c.text), c.digest) << c.text;
}

}  // namespace
}  // namespace orvale::ingest
