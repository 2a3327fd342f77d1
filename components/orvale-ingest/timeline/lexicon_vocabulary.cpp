/*
 * Maps token texts to dense ids in order of first interning, using one open-addressed slot array.
 * The hash's low bits pick the first slot, and its upper 32 bits are a tag compared before the
 * text. intern grows the array before inserting, so it stays at most half full and a probe for an
 * absent text meets an empty slot. Nothing is ever removed, so probe chains never break.
 */
#include "orvale-ingest/timeline/lexicon_vocabulary.hpp"

namespace orvale::ingest {

std::uint64_t LexiconVocabulary::hash(std::string_view text) noexcept {
  std::uint64_t h = 0xcbf29ce484222325u;  // FNV-1a, then a final mix so both halves are usable
  for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdu;
  h ^= h >> 33;
  return h;
}

TokenId LexiconVocabulary::id_of(std::string_view text) const noexcept {
  // Before the first intern there are no slots, and every text is unknown.
  if (slots_.empty()) return kNoToken;
  const std::uint64_t h = hash(text);
  const auto tag = static_cast<std::uint32_t>(h >> 32);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = h & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    // An empty slot ends the chain: the text is not interned.
    if (slot.id == kNoToken) return kNoToken;
    if (slot.tag == tag && holds(slot, text)) return slot.id;
  }
}

void LexiconVocabulary::grow() {
  std::vector<Slot> old = std::move(slots_);
  // Starts at 1024 slots, then doubles, keeping a power of two so `& mask` works.
  slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.id == kNoToken) continue;
    // Each slot is placed again from its text's hash; its tag is unchanged, since the hash is.
    std::size_t i = hash(texts_[slot.id]) & mask;
    while (slots_[i].id != kNoToken) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

TokenId LexiconVocabulary::intern(std::string_view text) {
  if (const TokenId known = id_of(text); known != kNoToken) return known;
  // With 1024 slots, the 512th text (511 held) gives 1024 and fits; the 513th gives 1026 and grows
  // the array to 2048.
  if ((texts_.size() + 1) * 2 > slots_.size()) grow();
  const std::uint64_t h = hash(text);
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = h & mask;
  while (slots_[i].id != kNoToken) i = (i + 1) & mask;
  const auto id = static_cast<TokenId>(texts_.size());
  Slot& slot = slots_[i];
  slot.id = id;
  slot.tag = static_cast<std::uint32_t>(h >> 32);
  // A length of kInline + 1 means the text is too long for the slot, so holds compares it with
  // texts_ instead.
  slot.length = static_cast<std::uint8_t>(std::min(text.size(), kInline + 1));
  if (text.size() <= kInline) text.copy(slot.text, text.size());
  texts_.emplace_back(text);
  return id;
}

void LexiconVocabulary::ids_of(std::span<const std::string> texts, std::vector<TokenId>& ids) const {
  ids.clear();
  // Unknown tokens get kNoToken, which equals no entry token.
  for (const std::string& text : texts) ids.push_back(id_of(text));
}

std::vector<TokenId> LexiconVocabulary::ids_of(std::span<const std::string> texts) const {
  std::vector<TokenId> ids;
  ids.reserve(texts.size());
  ids_of(texts, ids);
  return ids;
}

}  // namespace orvale::ingest
