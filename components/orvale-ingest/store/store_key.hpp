#pragma once
#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "orvale-ingest/crypto/secret_bytes.hpp"
#include "orvale-ingest/error/ingest_error.hpp"
#include "orvale-ingest/store/secrets_vault.hpp"

namespace orvale::ingest {

// 32 bytes: the key of the encrypted stores, or the digest key; one per installation.
using InstallKey = SecretBytes<32>;

// Reads one secret: its text, nothing when unset, or the credential store's failure text.
using SecretReader = std::function<std::expected<std::optional<SecretText>, std::string>()>;
// Stores one secret's text, or gives the failure text.
using SecretWriter = std::function<std::expected<void, std::string>(const SecretText&)>;

// Exactly 64 hexadecimal digits (either case) decoded, or nothing.
std::optional<InstallKey> install_key_from_text(std::string_view text);

// The key held by the secret: 64 hexadecimal digits (either case) decoded; an unset secret gets 32
// fresh random bytes, saved as 64 lower-case digits. `Keychain` carries a reader or writer failure;
// `MalformedKey` means a stored text of any other form, which is left as it is.
std::expected<InstallKey, IngestError> load_or_create_store_key(const SecretReader& read, const SecretWriter& write);

// The same, for one secret of the vault (`store_key` for the stores, `hmac_key` for digests).
std::expected<InstallKey, IngestError> load_store_key(SecretsVault& vault, Secret which);

}  // namespace orvale::ingest
