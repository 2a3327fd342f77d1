#include "orvale-ingest/crypto/aes_gcm.hpp"

#include <algorithm>
#include <climits>

#include <openssl/evp.h>

namespace orvale::ingest {
namespace {

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const noexcept { EVP_CIPHER_CTX_free(ctx); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// EVP lengths are ints: larger inputs go through in pieces.
constexpr std::size_t kChunk = std::size_t{1} << 30;

const unsigned char* bytes_of(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

struct AesGcmKey::Prepared {
  Ctx encrypt;
  Ctx decrypt;

  // A fresh context holding the expanded key, ready for a nonce.
  Ctx copy(const Ctx& from) const {
    Ctx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CIPHER_CTX_copy(ctx.get(), from.get()) != 1) return nullptr;
    return ctx;
  }
};

std::optional<AesGcmKey> AesGcmKey::prepare(std::span<const std::uint8_t> key) {
  if (key.size() != kKeySize) return std::nullopt;
  auto prepared = std::make_shared<Prepared>();
  prepared->encrypt.reset(EVP_CIPHER_CTX_new());
  prepared->decrypt.reset(EVP_CIPHER_CTX_new());
  if (!prepared->encrypt || !prepared->decrypt) return std::nullopt;
  if (EVP_EncryptInit_ex(prepared->encrypt.get(), EVP_aes_256_gcm(), nullptr, key.data(), nullptr) != 1 ||
      EVP_DecryptInit_ex(prepared->decrypt.get(), EVP_aes_256_gcm(), nullptr, key.data(), nullptr) != 1)
    return std::nullopt;
  return AesGcmKey(std::move(prepared));
}

bool AesGcmKey::seal(const Nonce& nonce, std::string_view associated, std::string_view plaintext,
                     std::string& out) const {
  Ctx ctx = prepared_->copy(prepared_->encrypt);
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, nullptr, nonce.data()) != 1) return false;
  int n = 0;
  for (std::size_t at = 0; at < associated.size(); at += kChunk) {
    const auto piece = associated.substr(at, kChunk);
    if (EVP_EncryptUpdate(ctx.get(), nullptr, &n, bytes_of(piece), static_cast<int>(piece.size())) != 1) return false;
  }
  const std::size_t start = out.size();
  out.resize(start + kOverhead + plaintext.size());
  auto* dst = reinterpret_cast<unsigned char*>(out.data() + start);
  std::copy(nonce.begin(), nonce.end(), dst);
  unsigned char* cipher = dst + kNonceSize;
  for (std::size_t at = 0; at < plaintext.size(); at += kChunk) {
    const auto piece = plaintext.substr(at, kChunk);
    if (EVP_EncryptUpdate(ctx.get(), cipher + at, &n, bytes_of(piece), static_cast<int>(piece.size())) != 1 ||
        static_cast<std::size_t>(n) != piece.size()) {
      out.resize(start);
      return false;
    }
  }
  unsigned char* tag = cipher + plaintext.size();
  if (EVP_EncryptFinal_ex(ctx.get(), tag, &n) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), tag) != 1) {
    out.resize(start);
    return false;
  }
  return true;
}

std::optional<std::string> AesGcmKey::open(std::string_view sealed, std::string_view associated) const {
  if (sealed.size() < kOverhead) return std::nullopt;
  const auto nonce = sealed.substr(0, kNonceSize);
  const auto body = sealed.substr(kNonceSize, sealed.size() - kOverhead);
  std::array<unsigned char, kTagSize> tag{};
  std::copy_n(bytes_of(sealed.substr(sealed.size() - kTagSize)), kTagSize, tag.begin());

  Ctx ctx = prepared_->copy(prepared_->decrypt);
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, nullptr, bytes_of(nonce)) != 1) return std::nullopt;
  int n = 0;
  for (std::size_t at = 0; at < associated.size(); at += kChunk) {
    const auto piece = associated.substr(at, kChunk);
    if (EVP_DecryptUpdate(ctx.get(), nullptr, &n, bytes_of(piece), static_cast<int>(piece.size())) != 1)
      return std::nullopt;
  }
  std::string plain(body.size(), '\0');
  auto* dst = reinterpret_cast<unsigned char*>(plain.data());
  for (std::size_t at = 0; at < body.size(); at += kChunk) {
    const auto piece = body.substr(at, kChunk);
    if (EVP_DecryptUpdate(ctx.get(), dst + at, &n, bytes_of(piece), static_cast<int>(piece.size())) != 1 ||
        static_cast<std::size_t>(n) != piece.size())
      return std::nullopt;
  }
  unsigned char final_block[16];
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag.data()) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), final_block, &n) != 1)
    return std::nullopt;
  return plain;
}

}  // namespace orvale::ingest
