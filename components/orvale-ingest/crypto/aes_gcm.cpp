/*
 * AES-256-GCM over OpenSSL EVP contexts. prepare keys one encrypt and one decrypt context once and
 * shares them read-only. start copies the matching context, sets the nonce and feeds the
 * associated data, and the returned Stream ciphers pieces through update before finish_seal or
 * finish_open settles the tag. seal and open wrap that sequence around the layout nonce ||
 * ciphertext || tag.
 */
#include "orvale-ingest/crypto/aes_gcm.hpp"

#include <algorithm>

#include <openssl/evp.h>

namespace orvale::ingest {
namespace {

// EVP lengths are ints: larger inputs go through in pieces.
constexpr std::size_t kChunk = std::size_t{1} << 30;

const unsigned char* bytes_of(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

void AesGcmKey::Stream::Free::operator()(evp_cipher_ctx_st* ctx) const noexcept { EVP_CIPHER_CTX_free(ctx); }

using Ctx = std::unique_ptr<evp_cipher_ctx_st, AesGcmKey::Stream::Free>;

// Holds contexts that are keyed but have no nonce. Nothing ciphers through them directly; they are
// only ever copied, so shared const access is enough.
struct AesGcmKey::Prepared {
  Ctx encrypt;
  Ctx decrypt;
};

std::optional<AesGcmKey> AesGcmKey::prepare(std::span<const std::uint8_t> key) {
  if (key.size() != kKeySize) return std::nullopt;
  auto prepared = std::make_shared<Prepared>();
  prepared->encrypt.reset(EVP_CIPHER_CTX_new());
  prepared->decrypt.reset(EVP_CIPHER_CTX_new());
  if (!prepared->encrypt || !prepared->decrypt) return std::nullopt;
  // The IV is left null here. The key is set once, and each stream supplies its nonce later; GCM's
  // default 12-byte IV length matches kNonceSize.
  if (EVP_EncryptInit_ex(prepared->encrypt.get(), EVP_aes_256_gcm(), nullptr, key.data(), nullptr) != 1 ||
      EVP_DecryptInit_ex(prepared->decrypt.get(), EVP_aes_256_gcm(), nullptr, key.data(), nullptr) != 1)
    return std::nullopt;
  return AesGcmKey(std::move(prepared));
}

std::optional<AesGcmKey::Stream> AesGcmKey::start(bool encrypt, const Nonce& nonce, std::string_view associated) const {
  Ctx ctx(EVP_CIPHER_CTX_new());
  // Each stream works on its own copy of the prepared context, so concurrent calls never touch the
  // shared one.
  if (!ctx || EVP_CIPHER_CTX_copy(ctx.get(), (encrypt ? prepared_->encrypt : prepared_->decrypt).get()) != 1)
    return std::nullopt;
  // A null cipher and key keep those of the copy; only the nonce and the direction are set.
  if (EVP_CipherInit_ex(ctx.get(), nullptr, nullptr, nullptr, nonce.data(), encrypt ? 1 : 0) != 1) return std::nullopt;
  // Associated data goes in with a null output pointer. Empty associated data skips the loop.
  for (std::size_t at = 0; at < associated.size(); at += kChunk) {
    const auto piece = associated.substr(at, kChunk);
    int n = 0;
    if (EVP_CipherUpdate(ctx.get(), nullptr, &n, bytes_of(piece), static_cast<int>(piece.size())) != 1)
      return std::nullopt;
  }
  return Stream(std::move(ctx));
}

std::optional<AesGcmKey::Stream> AesGcmKey::start_seal(const Nonce& nonce, std::string_view associated) const {
  return start(true, nonce, associated);
}

std::optional<AesGcmKey::Stream> AesGcmKey::start_open(const Nonce& nonce, std::string_view associated) const {
  return start(false, nonce, associated);
}

bool AesGcmKey::Stream::update(std::string_view in, char* out) {
  auto* dst = reinterpret_cast<unsigned char*>(out);
  // Each piece is written at the same offset it was read from. For 2^30 + 5 bytes, the second call
  // writes 5 bytes at dst + 2^30.
  for (std::size_t at = 0; at < in.size(); at += kChunk) {
    const auto piece = in.substr(at, kChunk);
    int n = 0;
    // GCM is a stream mode: every byte in gives a byte out at once.
    if (EVP_CipherUpdate(ctx_.get(), dst + at, &n, bytes_of(piece), static_cast<int>(piece.size())) != 1 ||
        static_cast<std::size_t>(n) != piece.size())
      return false;
  }
  return true;
}

bool AesGcmKey::Stream::finish_seal(Tag& tag) {
  // GCM produces no final block, but the Final call still needs an output buffer.
  unsigned char rest[16];
  int n = 0;
  return EVP_EncryptFinal_ex(ctx_.get(), rest, &n) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx_.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), tag.data()) == 1;
}

bool AesGcmKey::Stream::finish_open(const Tag& tag) {
  // The copy exists because the EVP control call takes a non-const pointer.
  Tag expected = tag;
  unsigned char rest[16];
  int n = 0;
  // The expected tag must be set before DecryptFinal, which is where the comparison happens.
  return EVP_CIPHER_CTX_ctrl(ctx_.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), expected.data()) == 1 &&
         EVP_DecryptFinal_ex(ctx_.get(), rest, &n) == 1;
}

bool AesGcmKey::seal(const Nonce& nonce, std::string_view associated, std::string_view plaintext,
                     std::string& out) const {
  auto stream = start_seal(nonce, associated);
  if (!stream) return false;
  const std::size_t start = out.size();
  // Example: if out holds 10 bytes and the plaintext is 100, out grows to 138, with the nonce at
  // 10, the ciphertext at 22 and the tag at 122.
  out.resize(start + kOverhead + plaintext.size());
  char* dst = out.data() + start;
  std::copy(nonce.begin(), nonce.end(), dst);
  Tag tag{};
  if (!stream->update(plaintext, dst + kNonceSize) || !stream->finish_seal(tag)) {
    // On failure, out is cut back to its length on entry.
    out.resize(start);
    return false;
  }
  std::copy(tag.begin(), tag.end(), dst + kNonceSize + plaintext.size());
  return true;
}

std::optional<std::string> AesGcmKey::open(std::string_view sealed, std::string_view associated) const {
  // A sealed input of exactly 28 bytes opens to an empty plaintext.
  if (sealed.size() < kOverhead) return std::nullopt;
  Nonce nonce{};
  Tag tag{};
  std::copy_n(bytes_of(sealed), kNonceSize, nonce.begin());
  std::copy_n(bytes_of(sealed.substr(sealed.size() - kTagSize)), kTagSize, tag.begin());
  auto stream = start_open(nonce, associated);
  if (!stream) return std::nullopt;
  std::string plain(sealed.size() - kOverhead, '\0');
  // The deciphered bytes are returned only after the tag verifies; on failure they are dropped.
  if (!stream->update(sealed.substr(kNonceSize, plain.size()), plain.data()) || !stream->finish_open(tag))
    return std::nullopt;
  return plain;
}

}  // namespace orvale::ingest
