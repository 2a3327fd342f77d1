/*
 * Keeps OpenSSL's cleanse out of the header, which includes no OpenSSL.
 */
#include "orvale-ingest/crypto/secret_bytes.hpp"

#include <openssl/crypto.h>

namespace orvale::ingest {

void cleanse(void* data, std::size_t size) noexcept { OPENSSL_cleanse(data, size); }

}  // namespace orvale::ingest
