#include "orvale-ingest/crypto/keyed_digest.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "orvale-ingest/base/stop_program.hpp"
#include "orvale-ingest/crypto/hex.hpp"

namespace orvale::ingest {

std::string hmac_sha256(std::span<const std::uint8_t> key, std::string_view message) {
  // OpenSSL reads a null key as "keep the previous key"; an empty key must still be a key.
  static const std::uint8_t no_key = 0;
  std::array<std::uint8_t, 32> mac{};
  unsigned int length = 0;
  const auto* data = reinterpret_cast<const unsigned char*>(message.data());
  if (HMAC(EVP_sha256(), key.empty() ? &no_key : key.data(), static_cast<int>(key.size()), data, message.size(),
           mac.data(), &length) == nullptr ||
      length != mac.size())
    stop_program("the HMAC-SHA-256 routine failed");  // never hand out a digest that was not computed
  return lower_hex(mac);
}

std::string keyed_digest(const DigestKey& key, std::string_view text) { return hmac_sha256(key, text); }

}  // namespace orvale::ingest
