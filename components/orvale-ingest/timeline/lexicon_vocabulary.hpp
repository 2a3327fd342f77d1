#pragma once
// Token texts of the lexicon interned as integer ids: a message's tokens are looked up once each,
// and every index and table after that is keyed by the id.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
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

// Open addressing over one array: a message's every token is looked up here, and most are not
// entry tokens, so a miss must cost one probe or two without chasing pointers.
class LexiconVocabulary {
 public:
  TokenId intern(std::string_view text);
  TokenId id_of(std::string_view text) const noexcept;
  std::vector<TokenId> ids_of(std::span<const std::string> texts) const;
  void ids_of(std::span<const std::string> texts, std::vector<TokenId>& ids) const;
  std::size_t size() const noexcept { return texts_.size(); }

 private:
  // Short texts are kept in the slot itself, so a lookup reads one cache line.
  static constexpr std::size_t kInline = 22;
  struct Slot {
    TokenId id = kNoToken;
    std::uint32_t tag = 0;  // the hash's upper half, compared before the text
    std::uint8_t length = 0;
    char text[kInline + 1] = {};
  };
  bool holds(const Slot& slot, std::string_view text) const noexcept {
    if (slot.length != std::min(text.size(), kInline + 1)) return false;
    return text.size() <= kInline ? std::string_view(slot.text, slot.length) == text : texts_[slot.id] == text;
  }
  static std::uint64_t hash(std::string_view text) noexcept;
  void grow();

  std::vector<Slot> slots_;  // a power of two long, at most half full
  std::vector<std::string> texts_;  // by id
};

}  // namespace orvale::ingest
