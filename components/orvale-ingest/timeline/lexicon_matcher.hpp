#pragma once
// One index over the distinct entries of every measure and every category. At a token position
// the candidate entries are found once (by first token id, by the ids of the first two tokens, and
// through a trie of prefix patterns) and compared once; each entry then names the measures and
// categories it belongs to, and each of those applies its own longest-match and scope rules.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "orvale-ingest/timeline/lexicon_vocabulary.hpp"

namespace orvale::ingest {

// A measure or category an entry belongs to, and whether its list is scoped there.
struct Membership {
  std::uint32_t target = 0;
  bool scoped = false;
};

struct MatcherEntry {
  std::vector<TokenPattern> tokens;
  bool message_start = false;
  std::uint32_t measures_begin = 0, measures_end = 0;
  std::uint32_t categories_begin = 0, categories_end = 0;
};

enum class MatchTargets : std::uint8_t { measures, categories };

class LexiconMatcher {
 public:
  // Building: each distinct entry once, then every occurrence of it in a measure's or category's lists.
  std::uint32_t add_entry(std::vector<TokenPattern> tokens, bool message_start);
  void add_member(std::uint32_t entry, MatchTargets kind, std::uint32_t target, bool scoped);
  void finish(std::size_t vocabulary_size);

  std::size_t entry_count() const noexcept { return entries_.size(); }

  // Calls `visit(const MatcherEntry&)` for every entry that matches at token `p`.
  template <class Visit>
  void visit_matches(std::span<const std::string> texts, std::span<const TokenId> ids, std::size_t p, Visit&& visit) const;

  std::span<const Membership> members_of(const MatcherEntry& e, MatchTargets kind) const noexcept {
    return kind == MatchTargets::measures
               ? std::span<const Membership>(measure_members_).subspan(e.measures_begin, e.measures_end - e.measures_begin)
               : std::span<const Membership>(category_members_)
                     .subspan(e.categories_begin, e.categories_end - e.categories_begin);
  }

  // Scans the tokens once for all targets of one kind. Each target matches left to right, the
  // longest entry at each free position, and no match starts inside its own previous one; a match
  // is droppable when every entry of its length matching there is scoped. `commit(target, p, m,
  // droppable)` is called for each match. `targets` is the number of targets of that kind.
  template <class Commit>
  void scan(std::span<const std::string> texts, std::span<const TokenId> ids, MatchTargets kind, std::size_t targets,
            Commit&& commit) const;

 private:
  static constexpr int kAlphabet = 37;  // a-z, 0-9, apostrophe: the token characters
  static int letter_of(char c) noexcept {
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= '0' && c <= '9') return 26 + (c - '0');
    return c == '\'' ? 36 : -1;
  }
  static bool pattern_matches(const TokenPattern& pattern, const std::string& text, TokenId id) noexcept {
    return pattern.prefix ? std::string_view(text).starts_with(pattern.text) : pattern.id == id;
  }

  struct Pending {
    std::vector<Membership> measures, categories;
  };

  std::vector<MatcherEntry> entries_;
  std::vector<Membership> measure_members_;
  std::vector<Membership> category_members_;
  // What a token id leads to: its entries in first_entries_, and whether any entry begins with it
  // and a second plain token.
  struct Head {
    std::uint32_t begin = 0, end = 0;
    bool pairs = false;
  };
  std::vector<Head> heads_;  // by token id
  std::vector<std::uint32_t> first_entries_;
  // Entries by their first two token ids, open addressing: one probe finds a pair or its absence.
  static constexpr std::uint64_t kNoPair = UINT64_MAX;
  struct PairSlot {
    std::uint64_t key = kNoPair;
    std::uint32_t begin = 0, end = 0;  // into pair_entries_
  };
  static std::size_t pair_hash(std::uint64_t key) noexcept { return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 20); }
  const PairSlot* find_pair(std::uint64_t key) const noexcept {
    const std::size_t mask = pair_slots_.size() - 1;
    for (std::size_t i = pair_hash(key) & mask;; i = (i + 1) & mask) {
      if (pair_slots_[i].key == key) return &pair_slots_[i];
      if (pair_slots_[i].key == kNoPair) return nullptr;
    }
  }
  std::vector<PairSlot> pair_slots_;  // a power of two long, at most half full
  std::vector<std::uint32_t> pair_entries_;
  std::vector<std::array<std::uint32_t, kAlphabet>> trie_;  // node 0 is the root; child 0 is none
  std::vector<std::vector<std::uint32_t>> trie_entries_;
  std::size_t longest_prefix_ = 0;

  std::vector<Pending> pending_;  // only while building
};

template <class Visit>
void LexiconMatcher::visit_matches(std::span<const std::string> texts, std::span<const TokenId> ids, std::size_t p,
                                   Visit&& visit) const {
  const std::size_t n = texts.size();
  const auto try_entry = [&](std::uint32_t index, std::size_t from) {
    const MatcherEntry& e = entries_[index];
    if (e.message_start && p != 0) return;
    const std::size_t m = e.tokens.size();
    if (p + m > n) return;
    for (std::size_t i = from; i < m; ++i) {
      if (!pattern_matches(e.tokens[i], texts[p + i], ids[p + i])) return;
    }
    visit(e);
  };
  const TokenId id = ids[p];
  if (id < heads_.size()) {
    const Head& head = heads_[id];
    for (std::uint32_t i = head.begin; i < head.end; ++i) try_entry(first_entries_[i], 1);
    if (head.pairs && p + 1 < n && ids[p + 1] != kNoToken) {
      if (const PairSlot* pair = find_pair((static_cast<std::uint64_t>(id) << 32) | ids[p + 1])) {
        for (std::uint32_t i = pair->begin; i < pair->end; ++i) try_entry(pair_entries_[i], 2);
      }
    }
  }
  const std::string& text = texts[p];
  std::uint32_t node = 0;
  for (std::size_t k = 0; k < text.size() && k < longest_prefix_; ++k) {
    const int letter = letter_of(text[k]);
    if (letter < 0) break;
    node = trie_[node][static_cast<std::size_t>(letter)];
    if (node == 0) break;
    for (const std::uint32_t index : trie_entries_[node]) try_entry(index, 1);
  }
}

template <class Commit>
void LexiconMatcher::scan(std::span<const std::string> texts, std::span<const TokenId> ids, MatchTargets kind,
                          std::size_t targets, Commit&& commit) const {
  struct Best {
    std::size_t free_from = 0;  // the first position a new match of the target may start at
    std::uint32_t length = 0;   // the longest match at the current position; 0 for none yet
    bool droppable = false;
  };
  // Kept per thread: a message is scanned twice (measures, categories), hundreds of thousands of times.
  thread_local std::vector<Best> best;
  thread_local std::vector<std::uint32_t> touched;
  best.assign(targets, Best{});
  touched.clear();
  for (std::size_t p = 0; p < texts.size(); ++p) {
    visit_matches(texts, ids, p, [&](const MatcherEntry& e) {
      const auto m = static_cast<std::uint32_t>(e.tokens.size());
      for (const Membership& member : members_of(e, kind)) {
        Best& b = best[member.target];
        if (b.free_from > p) continue;
        if (b.length < m) {
          if (b.length == 0) touched.push_back(member.target);
          b.length = m;
          b.droppable = member.scoped;
        } else if (b.length == m) {
          b.droppable = b.droppable && member.scoped;
        }
      }
    });
    for (const std::uint32_t target : touched) {
      Best& b = best[target];
      commit(target, p, static_cast<std::size_t>(b.length), b.droppable);
      b.free_from = p + b.length;
      b.length = 0;
    }
    touched.clear();
  }
}

}  // namespace orvale::ingest
