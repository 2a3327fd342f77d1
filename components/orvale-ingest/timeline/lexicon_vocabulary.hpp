#pragma once
// Token texts of the lexicon interned as integer ids: a message's tokens are looked up once each,
// and every index and table after that is keyed by the id.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvale::ingest {

using TokenId = std::uint32_t;
// The id of a token the lexicon does not know: it equals no entry token.
inline constexpr TokenId kNoToken = UINT32_MAX;

// One token of an entry: plain (matches a token of exactly its text) or a prefix pattern (matches
// any token that begins with its text). A plain pattern carries its text's id.
struct TokenPattern {
  std::string text;
  bool prefix = false;
  TokenId id = kNoToken;
};

class LexiconVocabulary {
 public:
  TokenId intern(std::string_view text);
  TokenId id_of(std::string_view text) const noexcept {
    const auto it = ids_.find(text);
    return it == ids_.end() ? kNoToken : it->second;
  }
  std::vector<TokenId> ids_of(std::span<const std::string> texts) const;
  std::size_t size() const noexcept { return ids_.size(); }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, TokenId, Hash, std::equal_to<>> ids_;
};

}  // namespace orvale::ingest
