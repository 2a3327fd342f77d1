#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvale::ingest {

// AES-256-GCM with a 12-byte nonce and a 16-byte tag. The key schedule is expanded once, when the
// key is prepared; every seal and open starts from a copy of that prepared state, so one key may
// be used from any number of threads at once.
class AesGcmKey {
 public:
  static constexpr std::size_t kKeySize = 32;
  static constexpr std::size_t kNonceSize = 12;
  static constexpr std::size_t kTagSize = 16;
  static constexpr std::size_t kOverhead = kNonceSize + kTagSize;
  using Nonce = std::array<std::uint8_t, kNonceSize>;

  // Nothing when the key is not 32 bytes or the cipher cannot be prepared.
  static std::optional<AesGcmKey> prepare(std::span<const std::uint8_t> key);

  // Appends nonce, ciphertext and tag to `out`; false when the cipher refuses.
  bool seal(const Nonce& nonce, std::string_view associated, std::string_view plaintext, std::string& out) const;

  // Opens nonce || ciphertext || tag; nothing when it is too short or fails authentication.
  std::optional<std::string> open(std::string_view sealed, std::string_view associated) const;

 private:
  struct Prepared;
  explicit AesGcmKey(std::shared_ptr<const Prepared> prepared) : prepared_(std::move(prepared)) {}
  std::shared_ptr<const Prepared> prepared_;
};

}  // namespace orvale::ingest
