/*
 * Finds and removes the user's repeated texts across conversations. `remove_duplicate_messages`
 * collects the user's messages of at least `min_words` words together with their `duplicate_key`,
 * then visits them in `dedupe_order`. It marks a text when its key was first met in another
 * conversation, or, from 25 words on, when its 8-word shingle set nearly matches a kept set from
 * another conversation. Unmarked long texts are kept and indexed by shingle hash. Marked positions
 * are pre-removal indices, so removal runs only after every candidate has been visited.
 */
#include "orvale-ingest/portrait/duplicates.hpp"

#include <algorithm>
#include <unordered_map>

#include "orvale-ingest/portrait/dedupe_order.hpp"
#include "orvale-ingest/text/shingles.hpp"
#include "orvale-ingest/text/unicode.hpp"
#include "orvale-ingest/text/unicode_properties.hpp"
#include "orvale-ingest/text/utf8.hpp"
#include "orvale-ingest/text/word_count.hpp"

namespace orvale::ingest {
namespace {

constexpr std::uint64_t kNearMinWords = 25;
constexpr std::size_t kShingleWords = 8;

bool in(char32_t c, char32_t first, char32_t last) noexcept { return c >= first && c <= last; }

bool is_key_punctuation(char32_t c) noexcept {
  if (c < 0x80) {
    return in(c, 0x21, 0x23) || in(c, 0x25, 0x2A) || in(c, 0x2C, 0x2F) || c == 0x3A || c == 0x3B || c == 0x3F ||
           c == 0x40 || in(c, 0x5B, 0x5D) || c == 0x5F || c == 0x7B || c == 0x7D;
  }
  switch (c) {
    case 0xA1: case 0xA7: case 0xAB: case 0xB6: case 0xB7: case 0xBB: case 0xBF: return true;
    default: break;
  }
  return in(c, 0x2010, 0x2027) || in(c, 0x2030, 0x2043) || in(c, 0x2045, 0x2051) || in(c, 0x2053, 0x205E) ||
         in(c, 0x3001, 0x3003) || in(c, 0x3008, 0x3011) || in(c, 0x3014, 0x301F) || in(c, 0xFF01, 0xFF03) ||
         in(c, 0xFF05, 0xFF0A) || in(c, 0xFF0C, 0xFF0F) || c == 0xFF1A || c == 0xFF1B || c == 0xFF1F || c == 0xFF20;
}

// A sender index past the participant list makes the message nobody's own.
bool is_own(const Conversation& conversation, const Message& message) noexcept {
  return message.sender < conversation.participants.size() && conversation.participants[message.sender].is_self;
}

// A key has single spaces and none at its ends, so each piece is a word. `n` words give `n - 7`
// shingles; fewer than 8 words, or the empty key (one empty piece), give an empty set.
ShingleSet shingles_of(std::string_view key) {
  std::vector<std::string> words;
  for (std::size_t start = 0; start <= key.size();) {
    const std::size_t end = std::min(key.find(' ', start), key.size());
    words.emplace_back(key.substr(start, end - start));
    start = end + 1;
  }
  ShingleSet set;
  if (words.size() < kShingleWords) return set;
  for (std::size_t i = 0; i + kShingleWords <= words.size(); ++i) {
    set.emplace(words.begin() + static_cast<std::ptrdiff_t>(i),
                words.begin() + static_cast<std::ptrdiff_t>(i + kShingleWords));
  }
  return set;
}

struct Retained {
  ShingleSet shingles;
  std::uint64_t conversation = 0;
};

// Both sizes within 10% of each other, and a Jaccard similarity of at least 0.9.
bool near_copy(const ShingleSet& a, const ShingleSet& b) {
  const std::uint64_t small = std::min(a.size(), b.size());
  const std::uint64_t large = std::max(a.size(), b.size());
  // Rejecting on size first skips the shared count: with 93 and 105 shingles, 930 < 945.
  if (small * 10 < large * 9) return false;
  const std::uint64_t shared = count_shared_shingles(a, b);
  // Example: 193 shingles on each side with 185 shared passes, since 1850 is at least
  // (193+193-185)*9 = 1809; 23 on each side with 15 shared fails, since 150 < 279.
  return shared * 10 >= (small + large - shared) * 9;
}

}  // namespace

std::string duplicate_key(std::string_view text) {
  // Lower-casing is per character: a capital sigma becomes U+03C3 wherever it stands, which the
  // whole-text mapping would turn into a final sigma at a word's end.
  std::string nfc = unicode::to_nfc(text);
  std::string plain_sigma;
  plain_sigma.reserve(nfc.size());
  for (std::size_t pos = 0; pos < nfc.size();) {
    const auto cp = utf8::decode_at(nfc, pos);
    if (cp.value == 0x03A3) {
      utf8::append(plain_sigma, 0x03C3);
    } else {
      plain_sigma.append(nfc, pos, cp.length);
    }
    pos += cp.length;
  }
  const std::string lower = unicode::to_lower(plain_sigma);
  std::string key;
  key.reserve(lower.size());
  // White space only sets `pending_space`, and only once the key holds something, so leading white
  // space, trailing white space and runs of it add no extra spaces.
  bool pending_space = false;
  for (std::size_t pos = 0; pos < lower.size();) {
    const auto cp = utf8::decode_at(lower, pos);
    const std::string_view bytes(lower.data() + pos, cp.length);
    pos += cp.length;
    // Punctuation is dropped without touching `pending_space`: "a - b" gives "a b", while "l'été"
    // joins into the single word "lété".
    if (is_key_punctuation(cp.value)) continue;
    if (unicode::is_white_space(cp.value)) {
      pending_space = !key.empty();
      continue;
    }
    if (pending_space) key.push_back(' ');
    pending_space = false;
    key.append(bytes);
  }
  return key;
}

std::uint64_t remove_duplicate_messages(std::vector<Conversation>& conversations, std::uint64_t min_words) {
  std::vector<MessagePosition> candidates;
  std::vector<std::string> keys;  // by candidate, in the order they were found
  std::vector<std::uint64_t> word_counts;
  // Maps a position to its slot in `keys` and `word_counts`, which stay in finding order while
  // `candidates` is re-sorted.
  std::unordered_map<MessagePosition, std::size_t, MessagePositionHash> found_at;
  for (std::uint64_t c = 0; c < conversations.size(); ++c) {
    const Conversation& conversation = conversations[c];
    for (std::uint64_t m = 0; m < conversation.messages.size(); ++m) {
      const Message& message = conversation.messages[m];
      if (!is_own(conversation, message)) continue;
      const std::uint64_t words = count_white_space_words(message.text);
      if (words < min_words) continue;
      found_at.emplace(MessagePosition{c, m}, keys.size());
      candidates.push_back({c, m});
      keys.push_back(duplicate_key(message.text));
      word_counts.push_back(words);
    }
  }
  sort_dedupe_candidates(conversations, candidates);

  // The views point into `keys`, which is not changed after collection, so they stay valid.
  std::unordered_map<std::string_view, std::uint64_t> first_seen;  // key -> conversation index
  std::vector<Retained> retained;
  // Sets that share no shingle cannot match, so only the sets indexed under the candidate's
  // shingles are compared: the same outcome as comparing with every retained set. The index holds
  // shingle hashes; a collision only adds a set that the exact comparison then rejects.
  std::unordered_map<std::size_t, std::vector<std::size_t>> retained_by_shingle;
  const ShingleHash hash;
  MarkedMessages marked;
  std::vector<std::size_t> rivals;
  for (const MessagePosition& position : candidates) {
    const std::size_t at = found_at.at(position);
    const std::string& key = keys[at];
    const auto [seen, inserted] = first_seen.try_emplace(key, position.conversation);
    // An exact copy is marked only when its key was first seen in another conversation; copies
    // inside that first conversation go on to the near-copy test.
    if (!inserted && seen->second != position.conversation) {
      marked.insert(position);
      continue;
    }
    // Texts under 25 words are neither tested for near copies nor kept for later tests.
    if (word_counts[at] < kNearMinWords) continue;
    ShingleSet shingles = shingles_of(key);
    if (shingles.empty()) continue;

    rivals.clear();
    for (const Shingle& shingle : shingles) {
      const auto it = retained_by_shingle.find(hash(shingle));
      if (it != retained_by_shingle.end()) rivals.insert(rivals.end(), it->second.begin(), it->second.end());
    }
    std::sort(rivals.begin(), rivals.end());
    rivals.erase(std::unique(rivals.begin(), rivals.end()), rivals.end());
    // Near copies within one conversation are never matched, so both stay.
    const bool matched = std::any_of(rivals.begin(), rivals.end(), [&](std::size_t r) {
      return retained[r].conversation != position.conversation && near_copy(shingles, retained[r].shingles);
    });
    // A marked text is not added to `retained`, so later texts are compared only against kept
    // ones.
    if (matched) {
      marked.insert(position);
      continue;
    }
    for (const Shingle& shingle : shingles) {
      auto& sets = retained_by_shingle[hash(shingle)];
      // Two shingles with one hash would otherwise add the same set twice. The new index is the
      // largest so far, so checking the back is enough.
      if (sets.empty() || sets.back() != retained.size()) sets.push_back(retained.size());
    }
    retained.push_back({std::move(shingles), position.conversation});
  }

  for (std::uint64_t c = 0; c < conversations.size(); ++c) remove_marked_messages(conversations[c], c, marked);
  // Each marked position names one distinct existing message, so the set's size equals the number
  // removed.
  return marked.size();
}

bool has_own_text(const Conversation& conversation) noexcept {
  return std::any_of(conversation.messages.begin(), conversation.messages.end(), [&](const Message& message) {
    return is_own(conversation, message) && !unicode::is_blank(message.text);
  });
}

}  // namespace orvale::ingest
