/*
 * Scores one message against a compiled lexicon. lexicon_tone tokenizes into per-thread buffers,
 * looks up token ids and the scope layout, and counts every measure slot in one matcher pass.
 * read_text walks the code points for words, question marks, exclamations and emoji and emoticon
 * valences. word_tone sums the word valences, shaped by shouting, boosters, dampeners, negation
 * and "but". The tone is the word sum plus symbol valences, pushed further by exclamations.
 */
#include "orvale-ingest/timeline/tone.hpp"

#include <algorithm>
#include <span>

#include "orvale-ingest/text/unicode_properties.hpp"
#include "orvale-ingest/text/utf8.hpp"
#include "orvale-ingest/timeline/lexicon_scope.hpp"
#include "orvale-ingest/timeline/lexicon_tokens.hpp"

namespace orvale::ingest {
namespace {

// The tone's constants: valences are in whole points, the tone in hundredths.
constexpr std::int64_t kValenceScale = 100;
// The steps and factors are in hundredths: shouting 73, booster or dampener 29, and each
// exclamation 29, with at most 4 exclamations counted. A negator up to 3 tokens back multiplies by
// -0.74. Words before the first "but" are halved and words after it are scaled by 1.5.
constexpr std::int64_t kEmphasisStep = 73;
constexpr std::int64_t kBoosterStep = 29;
constexpr std::int64_t kNegationFactor = -74;
constexpr std::size_t kNegationWindow = 3;
constexpr std::int64_t kBeforeButFactor = 50;
constexpr std::int64_t kAfterButFactor = 150;
constexpr std::int64_t kExclamationStep = 29;
constexpr std::int64_t kMostExclamations = 4;

constexpr std::int64_t sign(std::int64_t v) { return (v > 0) - (v < 0); }

// Covers U+2600 to U+27BF and U+1F300 to U+1FAFF, leaving out the skin-tone modifiers U+1F3FB to
// U+1F3FF.
bool is_scored_emoji(char32_t c) {
  return (c >= 0x2600 && c <= 0x27BF) || (c >= 0x1F300 && c <= 0x1FAFF && !(c >= 0x1F3FB && c <= 0x1F3FF));
}

// What one walk over the code points gives.
struct TextFacts {
  std::uint64_t words = 0;
  bool question = false;
  bool lower_letter = false;
  bool play_emoji = false;
  std::int64_t exclamations = 0;
  std::int64_t symbols_x100 = 0;  // emoji and emoticon valences
};

// A piece is a run of non-white-space code points, and each piece is one word. A whole piece is
// looked up as an emoticon only when it is no longer than the longest emoticon, so "good:)"
// matches none. Emoji valence is added per occurrence while the set keeps each code point once, so
// two identical emoji add twice.
TextFacts read_text(const CompiledLexicon& lexicon, std::string_view text, std::unordered_set<char32_t>& emoji) {
  TextFacts facts;
  std::size_t piece_start = 0;
  bool in_piece = false;
  const auto end_piece = [&](std::size_t end) {
    if (!in_piece) return;
    in_piece = false;
    ++facts.words;
    if (end - piece_start > lexicon.longest_emoticon) return;
    const auto it = lexicon.emoticons.find(std::string(text.substr(piece_start, end - piece_start)));
    if (it != lexicon.emoticons.end()) facts.symbols_x100 += kValenceScale * it->second;
  };
  for (std::size_t pos = 0; pos < text.size();) {
    const auto cp = utf8::decode_at(text, pos);
    const char32_t c = cp.value;
    if (unicode::is_white_space(c)) {
      end_piece(pos);
    } else if (!in_piece) {
      in_piece = true;
      piece_start = pos;
    }
    if (c < 0x80) {
      // lower_letter is any a-z anywhere in the text. word_tone gives the shouting bonus only when
      // it is set, so an all-caps message gets none.
      facts.lower_letter = facts.lower_letter || (c >= 'a' && c <= 'z');
      facts.question = facts.question || c == '?';
      facts.exclamations += c == '!';
    } else {
      facts.question = facts.question || c == U'\uFF1F';
      if (is_scored_emoji(c)) emoji.insert(c);
    }
    // emoji_keys is checked before the lookup in the valence map.
    if (lexicon.emoji_keys.contains(c)) {
      if (const auto it = lexicon.emoji.find(c); it != lexicon.emoji.end()) facts.symbols_x100 += kValenceScale * it->second;
    }
    facts.play_emoji = facts.play_emoji || lexicon.play_emoji.contains(c);
    pos += cp.length;
  }
  end_piece(text.size());
  return facts;
}

bool negated(const CompiledLexicon& lexicon, std::span<const std::string> tokens, std::span<const TokenId> ids,
             std::size_t i) {
  // Looks back up to three tokens, never before token 0. A negator or any token of three or more
  // bytes ending in "n't" counts.
  for (std::size_t back = 1; back <= kNegationWindow && back <= i; ++back) {
    const std::string_view token = tokens[i - back];
    if (lexicon.traits_of(ids[i - back]).negator || (token.size() >= 3 && token.ends_with("n't"))) return true;
  }
  return false;
}

std::int64_t word_tone(const CompiledLexicon& lexicon, std::span<const std::string> tokens, std::span<const TokenId> ids,
                       const std::vector<bool>& shouted, bool lower_letter) {
  // Tokens are lowercased, so "But" matches too. Only the first "but" is used, and the "but" token
  // itself gets neither factor.
  std::size_t but = SIZE_MAX;
  if (const auto it = std::find(tokens.begin(), tokens.end(), "but"); it != tokens.end())
    but = static_cast<std::size_t>(it - tokens.begin());
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::int64_t valence = lexicon.traits_of(ids[i]).valence;
    if (valence == 0) continue;  // no word, or one that adds nothing whatever stands around it
    const std::int64_t s = sign(valence);
    // The order matters: shouting and booster first, then negation, then "but". For "not very
    // good", 200 + 29 = 229 becomes -74*229/100, which truncates toward zero to -169.
    std::int64_t q = kValenceScale * valence;
    if (lower_letter && shouted[i]) q += kEmphasisStep * s;
    if (i > 0) {
      const ToneTraits& before = lexicon.traits_of(ids[i - 1]);
      if (before.booster) {
        q += kBoosterStep * s;
      } else if (before.dampener) {
        q -= kBoosterStep * s;
      }
    }
    if (negated(lexicon, tokens, ids, i)) q = kNegationFactor * q / 100;
    if (but != SIZE_MAX && i < but) q = kBeforeButFactor * q / 100;
    if (but != SIZE_MAX && i > but) q = kAfterButFactor * q / 100;
    sum += q;
  }
  return sum;
}

}  // namespace

MessageScores lexicon_tone(const CompiledLexicon& lexicon, std::string_view text, MessageKind kind) {
  MessageScores scores;
  // Buffers kept per thread: messages come by the hundred thousand.
  thread_local std::vector<std::string> token_buffer;
  thread_local std::vector<bool> shouted;  // the token as written holds no a-z and at least two A-Z
  thread_local std::vector<TokenId> ids;
  std::size_t n = 0;
  shouted.clear();
  scan_lexicon_tokens(
      text,
      [&](const ScannedToken& t) {
        // token_buffer never shrinks, and assign reuses each string's storage. n counts only this
        // message's tokens, so leftover strings from longer earlier messages stay outside the
        // span.
        if (n == token_buffer.size()) token_buffer.emplace_back();
        token_buffer[n++].assign(t.lower);
        std::size_t upper = 0;
        bool lower = false;
        for (const char c : t.written) {
          upper += c >= 'A' && c <= 'Z';
          lower = lower || (c >= 'a' && c <= 'z');
        }
        // shouted is rebuilt from empty each call, so its index matches the token index.
        shouted.push_back(!lower && upper >= 2);
      },
      [](char32_t, std::size_t) {});
  const std::span<const std::string> tokens(token_buffer.data(), n);
  lexicon.vocabulary.ids_of(tokens, ids);
  // Matches flagged droppable are skipped at positions this layout marks. The tests show negated
  // and other people's feelings being set aside this way.
  const ScopeLayout layout = lexicon_scope_match(lexicon.scope, text, tokens, ids);

  const TextFacts facts = read_text(lexicon, text, scores.emoji);
  scores.words = facts.words;
  scores.question = facts.question;
  scores.text_message = kind == MessageKind::text || (kind == MessageKind::voice && !text.empty());

  std::array<std::uint64_t, measure_slot::count> counts{};
  // One pass fills every slot. An emotion-words match records its m tokens joined by single
  // spaces.
  lexicon.matcher.scan(tokens, ids, MatchTargets::measures, measure_slot::count,
                       [&](std::uint32_t slot, std::size_t p, std::size_t m, bool droppable) {
                         if (droppable && is_marked(layout, p)) return;
                         ++counts[slot];
                         if (slot != measure_slot::emotion_words) return;
                         std::string words = tokens[p];
                         for (std::size_t i = 1; i < m; ++i) (words += ' ') += tokens[p + i];
                         scores.emotion_words.push_back(std::move(words));
                       });
  std::copy_n(counts.begin() + measure_slot::rates, kRateMeasures.size(), scores.rates.begin());
  std::copy_n(counts.begin() + measure_slot::function_words, scores.function_words.size(), scores.function_words.begin());
  std::copy_n(counts.begin() + measure_slot::politeness, scores.politeness.size(), scores.politeness.begin());
  scores.good_morning = counts[measure_slot::rituals + 0] > 0;
  scores.good_night = counts[measure_slot::rituals + 1] > 0;
  scores.love_you = counts[measure_slot::affection + 0] > 0;
  scores.pet_names = counts[measure_slot::affection + 1] > 0;
  scores.compliments = counts[measure_slot::affection + 2] > 0;

  for (const std::string& token : tokens) {
    // A big word has at least 7 bytes and starts with a-z after lowercasing, so tokens starting
    // with a digit, punctuation or a non-ASCII letter never count.
    scores.rates[kBigWordsSlot] += token.size() >= 7 && token[0] >= 'a' && token[0] <= 'z';
  }

  if (scores.text_message) {
    std::int64_t sum = word_tone(lexicon, tokens, ids, shouted, facts.lower_letter) + facts.symbols_x100;
    // The boost follows the sum's sign: "good!!!" gives 200 + 29*3 = 287, and "bad!" gives -229. A
    // zero sum gets no boost.
    if (sum != 0) sum += kExclamationStep * std::min(facts.exclamations, kMostExclamations) * sign(sum);
    scores.tone_x100 = sum;
  }

  // Slots 3 and 11 are the negative-emotion and swearing rates.
  scores.negative_and_swearing = scores.rates[3] + scores.rates[11];
  scores.closing = counts[measure_slot::threads + 0] > 0;
  scores.opening = counts[measure_slot::threads + 1] > 0;
  // Play comes from the third thread measure or from any play emoji.
  scores.play = counts[measure_slot::threads + 2] > 0 || facts.play_emoji;

  scores.topic_words.reserve(n);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // Topic words are tokens of at least four bytes that are not function words, kept once each.
    if (tokens[i].size() >= 4 && !lexicon.traits_of(ids[i]).function_word) scores.topic_words.insert(tokens[i]);
  }
  return scores;
}

}  // namespace orvale::ingest
