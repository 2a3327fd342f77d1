#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct evp_cipher_ctx_st;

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
  using Tag = std::array<std::uint8_t, kTagSize>;

  // One seal or open in progress, fed piece by piece so that large files need no second buffer.
  class Stream {
   public:
    struct Free {
      void operator()(evp_cipher_ctx_st* ctx) const noexcept;
    };

    // Ciphers (or deciphers) `in` into `out`, which has room for in.size() bytes; `out` may be `in`.
    bool update(std::string_view in, char* out);
    bool finish_seal(Tag& tag);
    // False when the tag does not authenticate everything that went through.
    bool finish_open(const Tag& tag);

   private:
    friend class AesGcmKey;
    explicit Stream(std::unique_ptr<evp_cipher_ctx_st, Free> ctx) : ctx_(std::move(ctx)) {}
    std::unique_ptr<evp_cipher_ctx_st, Free> ctx_;
  };

  // Nothing when the key is not 32 bytes or the cipher cannot be prepared.
  static std::optional<AesGcmKey> prepare(std::span<const std::uint8_t> key);

  // Nothing when the cipher refuses to start.
  std::optional<Stream> start_seal(const Nonce& nonce, std::string_view associated) const;
  std::optional<Stream> start_open(const Nonce& nonce, std::string_view associated) const;

  // Appends nonce, ciphertext and tag to `out`; false when the cipher refuses.
  bool seal(const Nonce& nonce, std::string_view associated, std::string_view plaintext, std::string& out) const;
  // Opens nonce || ciphertext || tag; nothing when it is too short or fails authentication.
  std::optional<std::string> open(std::string_view sealed, std::string_view associated) const;

 private:
  struct Prepared;
  explicit AesGcmKey(std::shared_ptr<const Prepared> prepared) : prepared_(std::move(prepared)) {}
  std::optional<Stream> start(bool encrypt, const Nonce& nonce, std::string_view associated) const;
  std::shared_ptr<const Prepared> prepared_;
};

}  // namespace orvale::ingest
