#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "orvale-ingest/crypto/secret_bytes.hpp"

namespace orvale::ingest {

// The installation's digest key (`hmac_key`), decoded.
using DigestKey = SecretBytes<32>;

// HMAC-SHA-256 of `message` under `key` (any length; a key over 64 bytes stands for its SHA-256),
// as 64 lower-case hexadecimal digits.
std::string hmac_sha256(std::span<const std::uint8_t> key, std::string_view message);

// The stand-in for an identifier in requests and redaction: the digest of the text's UTF-8 bytes.
std::string keyed_digest(const DigestKey& key, std::string_view text);

}  // namespace orvale::ingest
