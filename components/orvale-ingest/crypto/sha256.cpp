#include "orvale-ingest/crypto/sha256.hpp"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <memory>

#include "orvale-ingest/base/stop_program.hpp"
#include "orvale-ingest/text/ascii.hpp"

namespace orvale::ingest {
namespace {

// OpenSSL's one-shot SHA256() looks the algorithm up in its provider store, under a lock, on every
// call; importers digest a million short texts, so the algorithm is fetched once and each thread
// keeps one context.
const EVP_MD* sha256_algorithm() {
  static EVP_MD* const md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  return md;
}

struct ContextFree {
  void operator()(EVP_MD_CTX* ctx) const noexcept { EVP_MD_CTX_free(ctx); }
};

EVP_MD_CTX* thread_context() {
  thread_local const std::unique_ptr<EVP_MD_CTX, ContextFree> ctx(EVP_MD_CTX_new());
  return ctx.get();
}

}  // namespace

std::array<std::uint8_t, 32> sha256(std::string_view bytes) {
  std::array<std::uint8_t, 32> digest{};
  EVP_MD_CTX* ctx = thread_context();
  const EVP_MD* md = sha256_algorithm();
  unsigned int length = 0;
  const bool done = ctx != nullptr && md != nullptr && EVP_DigestInit_ex2(ctx, md, nullptr) == 1 &&
                    EVP_DigestUpdate(ctx, bytes.data(), bytes.size()) == 1 &&
                    EVP_DigestFinal_ex(ctx, digest.data(), &length) == 1 && length == digest.size();
  // Out of memory for the context: the one-shot form still gives the digest. A digest becomes an id,
  // so one that was not computed must never be handed out.
  if (!done && SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data()) == nullptr)
    stop_program("the SHA-256 routine failed");
  return digest;
}

std::string sha256_hex(std::string_view bytes) {
  const auto digest = sha256(bytes);
  return hex_lower(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

}  // namespace orvale::ingest
