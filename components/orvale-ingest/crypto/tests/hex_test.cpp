/*
 * Checks hex_pair_byte case by case, hex_to_bytes as all-or-nothing decoding, lower_hex output and
 * the strict store-key form.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/crypto/hex.hpp"

namespace orvale::ingest {
namespace {

struct PairCase {
  std::string_view text;
  // Nothing when no byte is expected; an int so plain numbers fit in the table.
  std::optional<int> byte;
  bool failed;
};

TEST(HexPairByte, OnePairAtTheStart) {
  const PairCase cases[] = {
      {"0f", 15, false}, {"FF", 255, false}, {"aB", 0xab, false}, {"00", 0, false},
      // Plain hexadecimal only: a sign is no digit here.
      {"+a", std::nullopt, true}, {"-1", std::nullopt, true}, {"g0", std::nullopt, true},
      {" 1", std::nullopt, true}, {"1", std::nullopt, true}, {"\xC3\xA9", std::nullopt, true},
      {"", std::nullopt, false},
  };
  for (const auto& c : cases) {
    // Reset per case, since hex_pair_byte only ever sets the flag.
    bool failed = false;
    const auto byte = hex_pair_byte(c.text, 0, failed);
    // Widens the byte to int to compare with the expected value.
    EXPECT_EQ(byte ? std::optional<int>(*byte) : std::nullopt, c.byte) << c.text;
    EXPECT_EQ(failed, c.failed) << c.text;
  }
}

TEST(HexToBytes, WholeTextOrNothing) {
  EXPECT_EQ(hex_to_bytes("00ff10Ab"), (std::vector<std::uint8_t>{0x00, 0xff, 0x10, 0xab}));
  // Empty text is an empty result, not a failure.
  EXPECT_EQ(hex_to_bytes(""), std::vector<std::uint8_t>{});
  // An odd length leaves a cut-short pair, so the result is nothing.
  EXPECT_FALSE(hex_to_bytes("00f"));
  EXPECT_FALSE(hex_to_bytes("00fg"));
  EXPECT_FALSE(hex_to_bytes("+a00"));
}

TEST(LowerHex, TwoLowerCaseDigitsPerByte) {
  const std::uint8_t bytes[] = {0x00, 0x0a, 0xff, 0x7e};
  EXPECT_EQ(lower_hex(bytes), "000aff7e");
  EXPECT_EQ(lower_hex({}), "");
}

TEST(StoreKeyText, SixtyFourLowerCaseDigitsOnly) {
  const std::string good(64, 'a');
  EXPECT_TRUE(is_store_key_text(good));
  EXPECT_TRUE(is_store_key_text(std::string(32, '0') + std::string(32, 'f')));
  EXPECT_FALSE(is_store_key_text(std::string(63, 'a')));
  EXPECT_FALSE(is_store_key_text(std::string(65, 'a')));
  // Upper case is refused here though hex_to_bytes accepts it.
  EXPECT_FALSE(is_store_key_text(std::string(63, 'a') + "A"));
  EXPECT_FALSE(is_store_key_text(std::string(63, 'a') + "g"));
  EXPECT_FALSE(is_store_key_text(std::string(62, 'a') + "/."));
  EXPECT_FALSE(is_store_key_text(""));
}

}  // namespace
}  // namespace orvale::ingest
