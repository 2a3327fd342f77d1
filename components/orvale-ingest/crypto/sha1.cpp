/*
 * Hashes with OpenSSL's one-shot EVP_Digest and hex-encodes only the length it reports, taken from
 * a buffer sized for any digest.
 */
#include "orvale-ingest/crypto/sha1.hpp"

#include <openssl/evp.h>

#include <array>
#include <cstdint>

#include "orvale-ingest/crypto/hex.hpp"

namespace orvale::ingest {

std::string sha1_hex(std::string_view bytes) {
  std::array<std::uint8_t, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha1(), nullptr);
  return lower_hex(std::span<const std::uint8_t>(digest.data(), length));
}

}  // namespace orvale::ingest
