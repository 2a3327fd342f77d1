/*
 * Keeps the credential's three secrets in a cache that is loaded on demand, behind a poisonable
 * lock. The first get or set loads the record from the backend once. set builds the changed
 * record, writes it to the backend, and only then replaces the cache. A record the backend does
 * not have loads as all-empty, and when every secret becomes empty the backend record is removed
 * rather than saved.
 */
#include "orvale-ingest/store/secrets_vault.hpp"

namespace orvale::ingest {
namespace {

std::optional<SecretText> Secrets::*member_of(Secret which) {
  switch (which) {
    case Secret::hmac_key: return &Secrets::hmac_key;
    case Secret::store_key: return &Secrets::store_key;
    case Secret::session_token: return &Secrets::session_token;
  }
  // Reached only for a value outside the three enumerators; it falls back to the session token.
  return &Secrets::session_token;
}

std::string vault_lock_text() { return "vault lock"; }

}  // namespace

std::string serialize_secrets(const Secrets& secrets) { return json::to_json(secrets); }
json::Result<Secrets> parse_secrets(std::string_view text) { return json::from_json<Secrets>(text); }

std::expected<void, std::string> SecretsVault::load_cache() {
  // Once loaded, the cache is never read from the backend again, so this vault does not see
  // changes made to the record outside it.
  if (cache_) return {};
  auto stored = backend_->load();
  if (!stored) return std::unexpected(std::move(stored.error()));
  if (!*stored) {
    cache_.emplace();
    return {};
  }
  const SecretText text(std::move(**stored));
  auto parsed = parse_secrets(text.view());
  // A parse failure leaves cache_ empty, so the next call tries the load again. The parser's own
  // message is replaced with this fixed text.
  if (!parsed) return std::unexpected(std::string("the stored secrets are unreadable"));
  cache_ = std::move(*parsed);
  return {};
}

std::expected<std::optional<SecretText>, std::string> SecretsVault::get(Secret which) {
  return lock_.run(
      [&]() -> std::expected<std::optional<SecretText>, std::string> {
        if (auto loaded = load_cache(); !loaded) return std::unexpected(std::move(loaded.error()));
        // Returns a copy of the cached member, so the caller's value does not track later sets.
        return (*cache_).*member_of(which);
      },
      vault_lock_text);
}

std::expected<void, std::string> SecretsVault::set(Secret which, std::optional<SecretText> value) {
  return lock_.run(
      [&]() -> std::expected<void, std::string> {
        if (auto loaded = load_cache(); !loaded) return loaded;
        Secrets next = *cache_;
        next.*member_of(which) = std::move(value);
        // Setting a secret to the value it already has writes nothing to the backend.
        if (next == *cache_) return {};
        const bool all_absent = !next.hmac_key && !next.store_key && !next.session_token;
        auto written = all_absent ? backend_->remove() : backend_->save(SecretText(serialize_secrets(next)).view());
        if (!written) return written;
        // The cache changes only after the backend write succeeds, so a failed write leaves memory
        // matching what is stored.
        cache_ = std::move(next);
        return {};
      },
      vault_lock_text);
}

}  // namespace orvale::ingest
