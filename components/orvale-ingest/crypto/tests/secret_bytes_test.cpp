#include <new>
#include <string>

#include <gtest/gtest.h>

#include "orvale-ingest/crypto/secret_bytes.hpp"

namespace orvale::ingest {
namespace {

// The bytes `value` occupied, read after it is destroyed. A text short enough to live inside the
// string itself is what a plain std::string leaves behind.
template <class T> std::string left_behind(T& value) {
  value.~T();
  return std::string(reinterpret_cast<const char*>(&value), sizeof(T));
}

TEST(SecretBytes, KeyBytesAreWipedWhenTheyGo) {
  alignas(SecretBytes<32>) unsigned char storage[sizeof(SecretBytes<32>)];
  auto* key = new (storage) SecretBytes<32>;
  for (auto& byte : *key) byte = 0xA5;
  EXPECT_EQ(left_behind(*key), std::string(32, '\0'));
}

TEST(SecretText, ShortTextIsWipedWhenItGoesMovesOrIsReplaced) {
  const std::string secret = "tok-0123456789";  // fits in the string's own buffer
  alignas(SecretText) unsigned char storage[sizeof(SecretText)];

  auto* text = new (storage) SecretText(std::string(secret));
  EXPECT_EQ(text->view(), secret);
  EXPECT_EQ(left_behind(*text).find("0123456789"), std::string::npos);

  text = new (storage) SecretText(std::string(secret));
  const SecretText moved(std::move(*text));
  EXPECT_EQ(moved.view(), secret);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(storage), sizeof(storage)).find("0123456789"), std::string::npos);
  text->~SecretText();

  text = new (storage) SecretText(std::string(secret));
  *text = SecretText("ab");
  EXPECT_EQ(text->view(), "ab");
  EXPECT_EQ(left_behind(*text).find("23456789"), std::string::npos);
}

TEST(SecretText, CopiesAndComparesAsItsText) {
  const SecretText a = std::string(100, 'k');
  SecretText b = a;
  EXPECT_EQ(a, b);
  b = "other";
  EXPECT_EQ(b.str(), "other");
  EXPECT_NE(a, b);
  EXPECT_EQ(a.view(), std::string(100, 'k'));
}

}  // namespace
}  // namespace orvale::ingest
