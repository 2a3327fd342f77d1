/*
 * Tests the secrets vault, which keeps three secrets as one JSON object in a credential backend.
 * It reads them once into a cache, writes back only when a value changes and removes the
 * credential when nothing is left. MemoryCredentialStore counts loads, saves and removes and can
 * be told to fail each step, so the tests can check what reached the backend. load_store_key
 * creates a missing key and stores it. Failed loads, saves and removes leave the cache and the
 * stored text as they were.
 */
#include <new>

#include <gtest/gtest.h>

#include "orvale-ingest/store/secrets_vault.hpp"
#include "orvale-ingest/store/store_key.hpp"

namespace orvale::ingest {
namespace {

struct VaultFixture {
  // Shared with the vault so the test can read the backend's text and counters after the vault
  // acts.
  std::shared_ptr<MemoryCredentialStore> backend = std::make_shared<MemoryCredentialStore>();
  SecretsVault vault{backend};
};

TEST(SecretsJson, OnlyPresentMembersInOrder) {
  // Members are written in the fixed order hmac_key, store_key, session_token and absent ones are
  // left out, so no secrets give {}.
  EXPECT_EQ(serialize_secrets({}), "{}");
  EXPECT_EQ(serialize_secrets({"h", std::nullopt, "t"}), R"({"hmac_key":"h","session_token":"t"})");
  EXPECT_EQ(serialize_secrets({"h", "s", "t"}), R"({"hmac_key":"h","store_key":"s","session_token":"t"})");
}

TEST(SecretsJson, Reading) {
  const struct {
    std::string_view text;
    std::optional<Secrets> secrets;
  } cases[] = {
      {R"({"store_key":"s","hmac_key":"h"})", Secrets{"h", "s", std::nullopt}},
      {R"({"hmac_key":null,"other":{"x":[1]}})", Secrets{}},
      {R"({"hmac_key":"a","hmac_key":"b"})", std::nullopt},
      {R"({"hmac_key":5})", std::nullopt},
      {R"(not json)", std::nullopt},
      {R"({"hmac_key":"a"} x)", std::nullopt},
  };
  // Member order in the input does not matter, and null or unknown members read as absent; a
  // repeated member, a non-string value or trailing text rejects the whole text.
  for (const auto& c : cases) {
    const auto parsed = parse_secrets(c.text);
    // Turns the parse result into an optional so a failure compares equal to nullopt.
    EXPECT_EQ(parsed ? std::optional<Secrets>(*parsed) : std::nullopt, c.secrets) << c.text;
  }
}

TEST(SecretsVault, FirstStartCreatesTheKeysInTheCredential) {
  VaultFixture f;
  EXPECT_EQ(vault_get(f.vault, Secret::hmac_key).value(), std::nullopt);
  // Reading an absent secret writes nothing.
  EXPECT_FALSE(f.backend->text());
  // The digest key is created and saved at once, alone in the credential.
  const auto digest_key = load_store_key(f.vault, Secret::hmac_key);
  ASSERT_TRUE(digest_key);
  const auto after_first = parse_secrets(*f.backend->text());
  ASSERT_TRUE(after_first);
  EXPECT_TRUE(after_first->hmac_key && !after_first->store_key && !after_first->session_token);

  const auto store_key = load_store_key(f.vault, Secret::store_key);
  ASSERT_TRUE(store_key);
  // The two keys are made separately and differ.
  EXPECT_NE(*digest_key, *store_key);
  const std::string& text = *f.backend->text();
  // The store key joins the same object after hmac_key, following the fixed member order.
  EXPECT_TRUE(text.starts_with(R"({"hmac_key":")")) << text;
  EXPECT_NE(text.find(R"(","store_key":")"), std::string::npos) << text;
  // Every call after the first is served from the cache.
  EXPECT_EQ(f.backend->loads, 1u) << "the credential is read once";

  // A later start reads the same keys back and writes nothing.
  auto restarted = std::make_shared<MemoryCredentialStore>(text);
  SecretsVault again(restarted);
  EXPECT_EQ(load_store_key(again, Secret::hmac_key).value(), *digest_key);
  EXPECT_EQ(load_store_key(again, Secret::store_key).value(), *store_key);
  // Keys that are already present are read back rather than made again, so nothing is saved.
  EXPECT_EQ(restarted->saves, 0u);
}

TEST(SecretsVault, SettingTheSameValueDoesNotSave) {
  VaultFixture f;
  ASSERT_TRUE(vault_set(f.vault, Secret::session_token, "t"));
  EXPECT_EQ(f.backend->saves, 1u);
  ASSERT_TRUE(vault_set(f.vault, Secret::session_token, "t"));
  // The second set matches the cached value and skips the save.
  EXPECT_EQ(f.backend->saves, 1u);
}

TEST(SecretsVault, ClearingTheLastSecretDeletesTheCredential) {
  VaultFixture f;
  ASSERT_TRUE(vault_set(f.vault, Secret::hmac_key, "h"));
  ASSERT_TRUE(vault_set(f.vault, Secret::session_token, "t"));
  ASSERT_TRUE(vault_set(f.vault, Secret::session_token, std::nullopt));
  EXPECT_EQ(f.backend->text(), R"({"hmac_key":"h"})");
  // One secret is still left, so the credential is rewritten without the token rather than
  // removed.
  EXPECT_EQ(f.backend->removes, 0u);
  ASSERT_TRUE(vault_set(f.vault, Secret::hmac_key, std::nullopt));
  // With nothing left the credential is removed, not saved as {}.
  EXPECT_EQ(f.backend->removes, 1u);
  EXPECT_FALSE(f.backend->text());
}

TEST(SecretsVault, ClearingAnAbsentTokenWithoutCredentialTouchesNothing) {
  VaultFixture f;
  ASSERT_TRUE(vault_set(f.vault, Secret::session_token, std::nullopt));
  // With nothing cached and nothing stored, neither a remove nor a save happens.
  EXPECT_EQ(f.backend->removes, 0u);
  EXPECT_EQ(f.backend->saves, 0u);
}

TEST(SecretsVault, UnknownMembersOnlyReadAsAllAbsent) {
  auto backend = std::make_shared<MemoryCredentialStore>(std::string(R"({"other":"x"})"));
  SecretsVault vault(backend);
  // An object with only unknown members reads like an empty one.
  for (const auto which : {Secret::hmac_key, Secret::store_key, Secret::session_token})
    EXPECT_EQ(vault_get(vault, which).value(), std::nullopt);
}

TEST(SecretsVault, UnreadableCredentialFailsEveryTimeAndNothingIsWritten) {
  auto backend = std::make_shared<MemoryCredentialStore>(std::string("not json"));
  SecretsVault vault(backend);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(vault_get(vault, Secret::hmac_key).error(), "the stored secrets are unreadable");
    EXPECT_EQ(vault_set(vault, Secret::hmac_key, "x").error(), "the stored secrets are unreadable");
  }
  // There are four loads because both calls in each of the two rounds reload when a parse fails,
  // and a failed parse is not cached.
  EXPECT_EQ(backend->loads, 4u) << "a failed load leaves the cache unloaded";
  EXPECT_EQ(backend->saves, 0u);
  EXPECT_EQ(backend->text(), "not json");
  const auto key = load_store_key(vault, Secret::store_key);
  ASSERT_FALSE(key);
  // load_store_key wraps the vault's error text in an error that displays with a "keychain: "
  // prefix.
  EXPECT_EQ(display_error_text(key.error()), "keychain: the stored secrets are unreadable");
}

TEST(SecretsVault, FailedSaveKeepsTheCacheAndTheCredential) {
  VaultFixture f;
  ASSERT_TRUE(vault_set(f.vault, Secret::session_token, "old"));
  f.backend->save_failure = "keyring locked";
  EXPECT_EQ(vault_set(f.vault, Secret::session_token, "new").error(), "keyring locked");
  // The cache keeps "old" because the new value was never saved.
  EXPECT_EQ(vault_get(f.vault, Secret::session_token).value(), "old");
  EXPECT_EQ(f.backend->text(), R"({"session_token":"old"})");
  f.backend->remove_failure = "keyring gone";
  EXPECT_EQ(vault_set(f.vault, Secret::session_token, std::nullopt).error(), "keyring gone");
  // A failed remove leaves the cached token in place too.
  EXPECT_EQ(vault_get(f.vault, Secret::session_token).value(), "old");
}

TEST(SecretsVault, FailedLoadIsRetried) {
  VaultFixture f;
  f.backend->set_text(R"({"hmac_key":"h"})");
  f.backend->load_failure = "no keyring daemon";
  EXPECT_EQ(vault_get(f.vault, Secret::hmac_key).error(), "no keyring daemon");
  f.backend->load_failure.reset();
  // The failed load left nothing cached, so the next call loads again and succeeds.
  EXPECT_EQ(vault_get(f.vault, Secret::hmac_key).value(), "h");
}

// The cached secrets leave no bytes behind when the vault goes (a token short enough to be kept
// inside the vault's own memory, where it can be looked at after the vault is destroyed).
TEST(SecretsVault, CachedSecretsAreWipedWhenTheVaultGoes) {
  auto backend = std::make_shared<MemoryCredentialStore>(std::string(R"({"session_token":"tok-0123456789"})"));
  // Raw storage aligned for the vault lets its bytes be read after the destructor has run.
  alignas(SecretsVault) unsigned char storage[sizeof(SecretsVault)];
  auto* vault = new (storage) SecretsVault(backend);
  ASSERT_EQ(vault_get(*vault, Secret::session_token).value(), "tok-0123456789");
  vault->~SecretsVault();
  // None of the token's digits may remain in the vault's former bytes.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(storage), sizeof(storage)).find("0123456789"), std::string::npos);
}

// A backend that fails in an unexpected way while the vault's lock is held.
class ThrowingCredentialStore final : public CredentialStore {
 public:
  // Throws from inside load, which the vault calls while holding its lock.
  std::expected<std::optional<std::string>, std::string> load() override { throw std::runtime_error("fault"); }
  std::expected<void, std::string> save(std::string_view) override { return {}; }
  std::expected<void, std::string> remove() override { return {}; }
};

TEST(SecretsVault, AFaultPoisonsTheVaultLock) {
  SecretsVault vault(std::make_shared<ThrowingCredentialStore>());
  // The throw surfaces as a lock error from the first call on, and the set after it fails the same
  // way.
  EXPECT_EQ(vault_get(vault, Secret::hmac_key).error(), "vault lock");
  EXPECT_EQ(vault_set(vault, Secret::hmac_key, "x").error(), "vault lock");
}

}  // namespace
}  // namespace orvale::ingest
