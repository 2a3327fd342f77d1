#include "orvale-ingest/store/store_key.hpp"

#include "orvale-ingest/crypto/hex.hpp"
#include "orvale-ingest/crypto/random_bytes.hpp"

namespace orvale::ingest {

std::optional<InstallKey> install_key_from_text(std::string_view text) {
  InstallKey key;
  if (text.size() != 2 * key.size()) return std::nullopt;
  // Decoded pair by pair straight into the key: no other buffer ever holds its bytes.
  bool failed = false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const auto byte = hex_pair_byte(text, 2 * i, failed);
    if (!byte) return std::nullopt;
    key[i] = *byte;
  }
  return key;
}

std::expected<InstallKey, IngestError> load_or_create_store_key(const SecretReader& read, const SecretWriter& write) {
  auto stored = read();
  if (!stored) return std::unexpected(IngestError::Keychain{std::move(stored.error())});
  if (*stored) {
    auto key = install_key_from_text((*stored)->view());
    if (!key) return std::unexpected(IngestError::MalformedKey{});
    return std::move(*key);
  }
  // Never a made-up key: without random bytes there is no key at all.
  InstallKey key;
  if (!fill_random(key)) return std::unexpected(IngestError::Keychain{"the system's random source failed"});
  if (auto saved = write(SecretText(lower_hex(key))); !saved)
    return std::unexpected(IngestError::Keychain{std::move(saved.error())});
  return key;
}

std::expected<InstallKey, IngestError> load_store_key(SecretsVault& vault, Secret which) {
  return load_or_create_store_key([&] { return vault_get(vault, which); },
                                  [&](const SecretText& text) { return vault_set(vault, which, text); });
}

}  // namespace orvale::ingest
