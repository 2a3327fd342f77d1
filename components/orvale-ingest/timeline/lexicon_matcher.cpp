#include "orvale-ingest/timeline/lexicon_matcher.hpp"

#include <algorithm>

namespace orvale::ingest {

void LexiconMatcher::add(const std::vector<TokenPattern>& tokens, bool message_start, MatchTargets kind,
                         std::uint32_t target, bool scoped) {
  // The entry's own text identifies it: repeats across lists share one entry.
  std::string key = message_start ? "^" : "";
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (i > 0) key += ' ';
    key += tokens[i].text;
    if (tokens[i].prefix) key += '*';
  }
  auto [it, added] = by_text_.try_emplace(std::move(key), static_cast<std::uint32_t>(entries_.size()));
  if (added) {
    entries_.push_back(MatcherEntry{tokens, message_start});
    pending_.emplace_back();
  }
  Pending& pending = pending_[it->second];
  (kind == MatchTargets::measures ? pending.measures : pending.categories).push_back({target, scoped});
}

void LexiconMatcher::finish(std::size_t vocabulary_size) {
  std::vector<std::vector<std::uint32_t>> first(vocabulary_size);
  has_pair_.assign(vocabulary_size, 0);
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
        longest_prefix_ = std::max(longest_prefix_, head.text.size());
      }
    } else if (e.tokens.size() >= 2 && !e.tokens[1].prefix) {
      has_pair_[head.id] = 1;
      pair_[(static_cast<std::uint64_t>(head.id) << 32) | e.tokens[1].id].push_back(index);
    } else {
      first[head.id].push_back(index);
    }
  }
  first_begin_.assign(vocabulary_size + 1, 0);
  for (std::size_t id = 0; id < vocabulary_size; ++id) {
    first_begin_[id] = static_cast<std::uint32_t>(first_entries_.size());
    first_entries_.insert(first_entries_.end(), first[id].begin(), first[id].end());
  }
  first_begin_[vocabulary_size] = static_cast<std::uint32_t>(first_entries_.size());
  by_text_ = {};
  pending_ = {};
}

}  // namespace orvale::ingest
