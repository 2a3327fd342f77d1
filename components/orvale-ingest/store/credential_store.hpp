#pragma once
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace orvale::ingest {

// The one credential of the system's credential store that holds the secrets. Every failure is the
// credential store's own description of what went wrong.
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  // The stored text, or nothing when no credential exists.
  virtual std::expected<std::optional<std::string>, std::string> load() = 0;
  // Creates the credential or replaces its text.
  virtual std::expected<void, std::string> save(std::string_view text) = 0;
  // Succeeds also when no credential exists.
  virtual std::expected<void, std::string> remove() = 0;
};

// A credential held in memory: for tests and for checks that must not touch the user's keyring.
// Counts the calls and can be told to fail the next ones.
class MemoryCredentialStore final : public CredentialStore {
 public:
  MemoryCredentialStore() = default;
  explicit MemoryCredentialStore(std::optional<std::string> text) : text_(std::move(text)) {}

  std::expected<std::optional<std::string>, std::string> load() override {
    ++loads;
    if (load_failure) return std::unexpected(*load_failure);
    return text_;
  }
  std::expected<void, std::string> save(std::string_view text) override {
    ++saves;
    if (save_failure) return std::unexpected(*save_failure);
    text_ = std::string(text);
    return {};
  }
  std::expected<void, std::string> remove() override {
    ++removes;
    if (remove_failure) return std::unexpected(*remove_failure);
    text_.reset();
    return {};
  }

  const std::optional<std::string>& text() const { return text_; }
  void set_text(std::optional<std::string> text) { text_ = std::move(text); }

  std::size_t loads = 0, saves = 0, removes = 0;
  std::optional<std::string> load_failure, save_failure, remove_failure;

 private:
  std::optional<std::string> text_;
};

}  // namespace orvale::ingest
