#include "orvale-ingest/crypto/sha256.hpp"

#include <cstdlib>

#include <openssl/evp.h>

#include "orvale-ingest/crypto/hex.hpp"

namespace orvale::ingest {

Sha256 sha256(std::string_view bytes) {
  Sha256 digest{};
  unsigned int length = 0;
  // SHA-256 of memory cannot fail short of a broken library; a wrong digest would name files wrongly.
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
      length != digest.size())
    std::abort();
  return digest;
}

std::string sha256_hex(std::string_view bytes) { return lower_hex(sha256(bytes)); }

}  // namespace orvale::ingest
