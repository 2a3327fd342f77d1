/*
 * Wraps OpenSSL's RAND_bytes, whose byte count is an int.
 */
#include "orvale-ingest/crypto/random_bytes.hpp"

#include <climits>

#include <openssl/rand.h>

namespace orvale::ingest {

bool fill_random(std::span<std::uint8_t> out) noexcept {
  // Larger requests are refused rather than truncated.
  if (out.size() > static_cast<std::size_t>(INT_MAX)) return false;
  return RAND_bytes(out.data(), static_cast<int>(out.size())) == 1;
}

}  // namespace orvale::ingest
