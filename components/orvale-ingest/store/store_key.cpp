#include "orvale-ingest/store/store_key.hpp"

#include "orvale-ingest/crypto/hex.hpp"
#include "orvale-ingest/crypto/random_bytes.hpp"

namespace orvale::ingest {

std::expected<InstallKey, IngestError> load_or_create_store_key(const SecretReader& read, const SecretWriter& write) {
  auto stored = read();
  if (!stored) return std::unexpected(IngestError::Keychain{std::move(stored.error())});
  InstallKey key{};
  if (*stored) {
    const std::string& text = **stored;
    if (text.size() != 2 * key.size()) return std::unexpected(IngestError::MalformedKey{});
    const auto bytes = hex_to_bytes(text);
    if (!bytes) return std::unexpected(IngestError::MalformedKey{});
    std::copy(bytes->begin(), bytes->end(), key.begin());
    return key;
  }
  // Never a made-up key: without random bytes there is no key at all.
  if (!fill_random(key)) return std::unexpected(IngestError::Keychain{"the system's random source failed"});
  if (auto saved = write(lower_hex(key)); !saved) return std::unexpected(IngestError::Keychain{std::move(saved.error())});
  return key;
}

std::expected<InstallKey, IngestError> load_store_key(SecretsVault& vault, Secret which) {
  return load_or_create_store_key([&] { return vault_get(vault, which); },
                                  [&](const std::string& text) { return vault_set(vault, which, text); });
}

}  // namespace orvale::ingest
