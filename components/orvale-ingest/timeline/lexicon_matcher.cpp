/*
 * Builds the matcher's lookup tables in two steps. First, add_entry records each entry with an
 * empty pending membership list, and add_member fills that list. Then finish copies every list
 * into one shared array per kind and files each entry under a single route. Entries whose first
 * token is a prefix go into a trie. Entries whose first two tokens are both plain go into an
 * open-addressed pair table. All other entries are listed by their first token id. visit_matches
 * reads only these built tables.
 */
#include "orvale-ingest/timeline/lexicon_matcher.hpp"

#include <algorithm>
#include <unordered_map>

namespace orvale::ingest {

// The returned index is the entry number that add_member takes, and it is the position in entries_
// and pending_.
std::uint32_t LexiconMatcher::add_entry(std::vector<TokenPattern> tokens, bool message_start) {
  entries_.push_back(MatcherEntry{std::move(tokens), message_start});
  pending_.emplace_back();
  return static_cast<std::uint32_t>(entries_.size() - 1);
}

// `entry` must come from add_entry and be used before finish, because finish clears pending_.
void LexiconMatcher::add_member(std::uint32_t entry, MatchTargets kind, std::uint32_t target, bool scoped) {
  Pending& pending = pending_[entry];
  (kind == MatchTargets::measures ? pending.measures : pending.categories).push_back({target, scoped});
}

// Every plain head id must be below vocabulary_size, since `first` and heads_ are indexed by it
// unchecked.
void LexiconMatcher::finish(std::size_t vocabulary_size) {
  std::vector<std::vector<std::uint32_t>> first(vocabulary_size);
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> pairs;
  heads_.assign(vocabulary_size, Head{});
  // Node 0 is the root, so a child value of 0 can mean "no child": the root is never anyone's
  // child.
  trie_.assign(1, {});
  trie_entries_.assign(1, {});
  for (std::uint32_t index = 0; index < entries_.size(); ++index) {
    MatcherEntry& e = entries_[index];
    Pending& pending = pending_[index];
    e.measures_begin = static_cast<std::uint32_t>(measure_members_.size());
    measure_members_.insert(measure_members_.end(), pending.measures.begin(), pending.measures.end());
    e.measures_end = static_cast<std::uint32_t>(measure_members_.size());
    e.categories_begin = static_cast<std::uint32_t>(category_members_.size());
    category_members_.insert(category_members_.end(), pending.categories.begin(), pending.categories.end());
    e.categories_end = static_cast<std::uint32_t>(category_members_.size());

    // Assumes each entry has at least one token.
    const TokenPattern& head = e.tokens[0];
    if (head.prefix) {
      // A prefix is probed from its first byte on: an empty one, or one holding a character no
      // token has, can never be reached.
      std::uint32_t node = 0;
      bool reachable = !head.text.empty();
      for (const char c : head.text) {
        const int letter = letter_of(c);
        if (letter < 0) {
          reachable = false;
          break;
        }
        // `child` refers into trie_, which emplace_back may reallocate, so the node is read again
        // by index below.
        auto& child = trie_[node][static_cast<std::size_t>(letter)];
        if (child == 0) {
          child = static_cast<std::uint32_t>(trie_.size());
          trie_.emplace_back();
          trie_entries_.emplace_back();
        }
        node = trie_[node][static_cast<std::size_t>(letter)];
      }
      if (reachable) {
        trie_entries_[node].push_back(index);
        // visit_matches walks a token's characters only this deep.
        longest_prefix_ = std::max(longest_prefix_, head.text.size());
      }
    } else if (e.tokens.size() >= 2 && !e.tokens[1].prefix) {
      heads_[head.id].pairs = true;
      // The head id fills the upper 32 bits and the second id the lower: ids 5 and 9 give key (5
      // << 32) | 9.
      pairs[(static_cast<std::uint64_t>(head.id) << 32) | e.tokens[1].id].push_back(index);
    } else {
      // One-token entries and entries whose second token is a prefix are tried against every
      // occurrence of their head.
      first[head.id].push_back(index);
    }
  }
  for (std::size_t id = 0; id < vocabulary_size; ++id) {
    heads_[id].begin = static_cast<std::uint32_t>(first_entries_.size());
    first_entries_.insert(first_entries_.end(), first[id].begin(), first[id].end());
    heads_[id].end = static_cast<std::uint32_t>(first_entries_.size());
  }
  // Slot count is a power of two, at least 16 and at least twice the pair count, so a probe for a
  // missing key reaches an empty slot. For example, 20 pairs go 16, 32, 64.
  std::size_t slots = 16;
  while (slots < pairs.size() * 2) slots *= 2;
  pair_slots_.assign(slots, PairSlot{});
  for (const auto& [key, indexes] : pairs) {
    std::size_t i = pair_hash(key) & (slots - 1);
    while (pair_slots_[i].key != kNoPair) i = (i + 1) & (slots - 1);
    pair_slots_[i] = {key, static_cast<std::uint32_t>(pair_entries_.size()),
                      static_cast<std::uint32_t>(pair_entries_.size() + indexes.size())};
    pair_entries_.insert(pair_entries_.end(), indexes.begin(), indexes.end());
  }
  // Releases the per-entry lists; their contents now live in measure_members_ and
  // category_members_.
  pending_ = {};
}

}  // namespace orvale::ingest
