#pragma once
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "orvale-ingest/crypto/secret_bytes.hpp"
#include "orvale-ingest/json/codec.hpp"
#include "orvale-ingest/store/credential_store.hpp"
#include "orvale-ingest/store/poisonable_lock.hpp"

namespace orvale::ingest {

// What the credential holds: the digest key, the store key and the sign-in token.
struct Secrets {
  std::optional<SecretText> hmac_key;
  std::optional<SecretText> store_key;
  std::optional<SecretText> session_token;
  bool operator==(const Secrets&) const = default;
};

enum class Secret : std::uint8_t { hmac_key, store_key, session_token };

// Owns the credential: reads it once, keeps it in memory, and writes it back whole whenever a secret
// changes. Shared by every thread; one lock serialises the operations and the credential-store calls.
class SecretsVault {
 public:
  explicit SecretsVault(std::shared_ptr<CredentialStore> backend) : backend_(std::move(backend)) {}

  // The secret's text or nothing; or a failure text.
  std::expected<std::optional<SecretText>, std::string> get(Secret which);
  // Sets (or, with nothing, clears) one secret and writes the record back; or a failure text.
  std::expected<void, std::string> set(Secret which, std::optional<SecretText> value);

 private:
  std::expected<void, std::string> load_cache();

  std::shared_ptr<CredentialStore> backend_;
  PoisonableLock lock_;
  std::optional<Secrets> cache_;
};

inline std::expected<std::optional<SecretText>, std::string> vault_get(SecretsVault& vault, Secret which) {
  return vault.get(which);
}
inline std::expected<void, std::string> vault_set(SecretsVault& vault, Secret which, std::optional<SecretText> value) {
  return vault.set(which, std::move(value));
}

// The record's compact JSON (only the members present) and its reader.
std::string serialize_secrets(const Secrets& secrets);
json::Result<Secrets> parse_secrets(std::string_view text);

}  // namespace orvale::ingest

namespace orvale::ingest::json {

// A secret is written and read as a JSON string; what is read goes straight into a SecretText.
struct SecretTextCodec {
  using value_type = SecretText;
  template <class Source> static Status read(Source&& source, SecretText& out) {
    std::string text;
    Status status = StringCodec::read(std::forward<Source>(source), text);
    SecretText secret(std::move(text));
    if (status) out = std::move(secret);
    return status;
  }
  static void write(Writer& w, const SecretText& secret) { w.string(secret.view()); }
};
template <> struct DefaultCodec<SecretText> { using type = SecretTextCodec; };

template <> struct RecordDef<Secrets> {
  static constexpr std::string_view expecting = "struct Secrets";
  static constexpr auto fields = std::tuple{
      field<&Secrets::hmac_key>("hmac_key", kDefaulted | kOmitDefault),
      field<&Secrets::store_key>("store_key", kDefaulted | kOmitDefault),
      field<&Secrets::session_token>("session_token", kDefaulted | kOmitDefault),
  };
};

}  // namespace orvale::ingest::json
