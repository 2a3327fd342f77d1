// The sealed-file format checked against another AES-GCM implementation: Python's `cryptography`
// (Debian's python3-cryptography, run by the system interpreter).
#include <cstdio>

#include <gtest/gtest.h>

#include "orvale-ingest/crypto/hex.hpp"
#include "orvale-ingest/store/encrypted_store.hpp"
#include "store_test_support.hpp"

namespace orvale::ingest {
namespace {

using test::TempFolder;

// The sealed layout both sides agree on is a 12-byte nonce, then the ciphertext with its tag, with
// the file's name as associated data. "open" prints the plaintext as hex; any other mode seals the
// hex in argument five under the nonce bytes 0 to 11 and writes the result to the path.
constexpr std::string_view kScript = R"(
import sys
from cryptography.hazmat.primitives.ciphers.aead import AESGCM
mode, key, path, name = sys.argv[1], bytes.fromhex(sys.argv[2]), sys.argv[3], sys.argv[4].encode()
if mode == "open":
    data = open(path, "rb").read()
    sys.stdout.write(AESGCM(key).decrypt(data[:12], data[12:], name).hex())
else:
    nonce = bytes(range(12))
    open(path, "wb").write(nonce + AESGCM(key).encrypt(nonce, bytes.fromhex(sys.argv[5]), name))
)";

// Runs the script; its standard output, or nothing when it failed.
std::optional<std::string> run_python(const TempFolder& tmp, const std::string& args) {
  test::put_file(tmp / "cipher.py", kScript);
  // Standard error is discarded, so a decryption the script refuses shows up only as a non-zero
  // exit status.
  const std::string command = "/usr/bin/python3 " + (tmp / "cipher.py").string() + " " + args + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  // A non-zero status, such as the interpreter exiting on a failed tag check, becomes nullopt
  // rather than partial output.
  if (::pclose(pipe) != 0) return std::nullopt;
  return out;
}

// Renders bytes as lower-case hex, the same form the script prints, so the two outputs compare as
// strings.
std::string hex_text(std::string_view s) {
  return lower_hex({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
}

TEST(IndependentCipher, AFileTheStoreSealedOpensElsewhereWithKeyNonceAndName) {
  TempFolder tmp;
  const auto key = test::test_key(7);
  const auto store = test::make_store(tmp / "sources", 7);
  // The 5000 extra bytes make the script's hex output longer than the 4096-byte buffer, so the
  // read loop has to append several chunks.
  const std::string plaintext = "{\"entries\":{}}\n\xF0\x9F\x98\x80" + std::string(5000, 'z');
  const auto file = store.folder() / "index.bin";
  ASSERT_TRUE(write_store_file(store, file, plaintext));
  // The store sealed the file under "index.bin", its own file name, so the script opens it only
  // when given that name.
  EXPECT_EQ(run_python(tmp, "open " + lower_hex(key) + " " + file.string() + " index.bin"), hex_text(plaintext));
  // The name is authenticated: the other implementation refuses it under another name.
  EXPECT_EQ(run_python(tmp, "open " + lower_hex(key) + " " + file.string() + " chats.bin"), std::nullopt);
}

TEST(IndependentCipher, AFileSealedElsewhereOpensInTheStore) {
  TempFolder tmp;
  const auto key = test::test_key(3);
  const auto store = test::make_store(tmp.path(), 3);
  const std::string plaintext = "sealed by another implementation";
  // The script uses its fixed nonce and "chats.bin" as associated data, and the store has to take
  // both back from the file's layout.
  ASSERT_TRUE(run_python(tmp, "seal " + lower_hex(key) + " " + (tmp / "chats.bin").string() + " chats.bin " +
                                  hex_text(plaintext)));
  EXPECT_EQ(read_store_file(store, tmp / "chats.bin"), plaintext);
}

}  // namespace
}  // namespace orvale::ingest
