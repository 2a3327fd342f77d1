/*
 * Marks the tokens that scope rules keep from starting a scoped match, and counts one measure's
 * matches against those marks. lexicon_scope_match always marks idioms. It runs the other rules
 * only when the message has a quote mark, a line prefix, a second- or third-person token or a
 * negator. Those rules mark a token that is quoted, within a negator's window, or after another
 * person with no first-person token nearby. Clauses and quoted flags come from the same code-point
 * walk as the tokens, so they line up by index. count_measure_matches takes the resulting layout
 * and sets aside scoped matches that start on a marked token.
 */
#include "orvale-ingest/timeline/lexicon_scope.hpp"

#include <algorithm>

#include "orvale-ingest/base/stop_program.hpp"
#include "orvale-ingest/text/utf8.hpp"
#include "orvale-ingest/timeline/lexicon_tokens.hpp"

namespace orvale::ingest {
namespace {

// Compares exact token texts; a phrase running past the last token does not match.
bool phrase_at(std::span<const std::string> tokens, std::size_t at, const std::vector<std::string>& phrase) {
  if (at + phrase.size() > tokens.size()) return false;
  return std::equal(phrase.begin(), phrase.end(), tokens.begin() + static_cast<std::ptrdiff_t>(at));
}

// Where each token stands for the scope rules.
struct TokenPlace {
  // Clause number, counted from 0 at each break run.
  std::size_t clause;
  // Code-point index used to look up the quoted flags.
  std::size_t scope_start;
};

struct Clauses {
  std::vector<TokenPlace> places;
  std::vector<bool> question;  // per clause
};

// Fills `clauses`, a buffer reused across messages.
void find_clauses(const CompiledScope& scope, std::string_view text, Clauses& clauses) {
  clauses.places.clear();
  // Clause 0 is open before any break; the last element is always the open clause.
  clauses.question.assign(1, false);
  // SIZE_MAX means no break seen yet.
  std::size_t last_break = SIZE_MAX;
  // Each token is placed in the clause currently open, the last one in `question`.
  scan_lexicon_tokens(
      text, [&](const ScannedToken& t) { clauses.places.push_back({clauses.question.size() - 1, t.scope_start}); },
      [&](char32_t c, std::size_t index) {
        if (!scope.breaks.contains(c)) return;
        // A run of breaks closes one clause; any other code point, a space included, ends the run.
        if (last_break == SIZE_MAX || last_break + 1 != index) clauses.question.push_back(false);
        // After a new clause is pushed, the clause just closed sits at size - 2, and in a run like
        // "?!" it stays there. In "why? ok", "?" at index 3 opens clause 1 and flags clause 0.
        if (scope.question_marks.contains(c)) clauses.question[clauses.question.size() - 2] = true;
        last_break = index;
      });
}

// One flag per code point: inside a quotation of one line, or on a quoted line.
std::vector<bool> find_quoted(const CompiledScope& scope, std::string_view text) {
  // One flag per code point, line feeds included, so indexes match the scanner's; reserving bytes
  // covers the code-point count.
  std::vector<bool> quoted;
  quoted.reserve(text.size());
  std::size_t index = 0;
  std::size_t pos = 0;
  const auto mark = [&](std::size_t from, std::size_t through) {
    for (std::size_t i = from; i <= through; ++i) quoted[i] = true;
  };
  for (;;) {
    // One line: up to the next line feed, which belongs to no line.
    const std::size_t line_start = pos;
    // The last line, with no line feed, ends at the text's end.
    const std::size_t line_end = std::min(text.find('\n', pos), text.size());
    const std::size_t line_first = index;
    // Code-point index of the pending opening mark, or SIZE_MAX; it resets every line, so an
    // unclosed quotation marks nothing.
    std::size_t open = SIZE_MAX;
    for (; pos < line_end; ++index) {
      const auto cp = utf8::decode_at(text, pos);
      pos += cp.length;
      quoted.push_back(false);
      const char32_t c = cp.value;
      if (scope.quote_open.contains(c)) {
        if (open == SIZE_MAX || scope.quote_close.empty()) {
          open = index;
        } else if (scope.quote_close.contains(c)) {
          mark(open, index);
          open = SIZE_MAX;
        } else {
          open = index;  // a second opening mark restarts the quotation
        }
      } else if (scope.quote_close.contains(c) && open != SIZE_MAX) {
        mark(open, index);
        open = SIZE_MAX;
      }
    }
    // A line with at least one code point whose first character other than a space or tab begins
    // the prefix is marked whole.
    if (!scope.line_prefix.empty() && index > line_first) {
      const std::string_view line = text.substr(line_start, line_end - line_start);
      const std::size_t first = line.find_first_not_of(" \t");
      if (first != std::string_view::npos && line.substr(first).starts_with(scope.line_prefix)) mark(line_first, index - 1);
    }
    if (line_end >= text.size()) break;
    // The line feed takes one index, so later lines stay aligned with the scanner.
    quoted.push_back(false);  // the line feed
    ++index;
    pos = line_end + 1;
  }
  return quoted;
}

}  // namespace

bool is_negator_at(const CompiledScope& scope, std::span<const std::string> tokens, std::span<const TokenId> ids,
                   std::size_t i) {
  const std::string_view token = tokens[i];
  // Suffixes are tried only when the token's role is not already a negator; any pseudo-negation
  // starting at `i` then vetoes it.
  bool negator = scope.role_of(ids[i]).negator;
  for (std::size_t s = 0; !negator && s < scope.negator_suffixes.size(); ++s) {
    negator = token.ends_with(scope.negator_suffixes[s]);
  }
  if (!negator) return false;
  for (const auto& phrase : scope.pseudo_negations) {
    if (phrase_at(tokens, i, phrase)) return false;
  }
  return true;
}

ScopeLayout lexicon_scope_match(const CompiledScope& scope, std::string_view text, std::span<const std::string> tokens,
                                std::span<const TokenId> ids) {
  const std::size_t n = tokens.size();
  ScopeLayout layout;
  // The layout stays empty until the first mark, so unmarked messages allocate nothing.
  const auto mark = [&](std::size_t p) {
    if (layout.empty()) layout.assign(n, false);
    layout[p] = true;
  };
  for (std::size_t h = 0; h < n; ++h) {
    // The role flag filters tokens before the map lookup; every token of every idiom phrase found
    // at `h` is marked.
    if (!scope.role_of(ids[h]).idiom_start) continue;
    const auto idioms = scope.idioms.find(tokens[h]);
    if (idioms == scope.idioms.end()) continue;
    for (const auto& phrase : idioms->second) {
      if (!phrase_at(tokens, h, phrase)) continue;
      for (std::size_t k = 0; k < phrase.size(); ++k) mark(h + k);
    }
  }

  // A coarse test over the raw text; find_quoted does the exact per-code-point work.
  const bool quotes = scope.quote_open.any_in(text) ||
                      (!scope.line_prefix.empty() && text.find(scope.line_prefix) != std::string_view::npos);
  bool rules = quotes;
  // Without quotes, other-person tokens or negators, no rule below can mark anything, so only the
  // idiom marks are returned.
  for (std::size_t p = 0; !rules && p < n; ++p) {
    const PersonClass person = scope.role_of(ids[p]).person;
    rules = person == PersonClass::second || person == PersonClass::third || is_negator_at(scope, tokens, ids, p);
  }
  if (!rules) return layout;

  // Reused across calls on one thread to avoid reallocating per message.
  thread_local Clauses clauses;
  find_clauses(scope, text, clauses);
  if (clauses.places.size() != n) stop_program("scope layout disagrees with the tokens");
  const std::vector<bool> quoted = quotes ? find_quoted(scope, text) : std::vector<bool>();
  const auto clause_of = [&](std::size_t p) { return clauses.places[p].clause; };

  for (std::size_t p = 0; p < n; ++p) {
    const std::size_t clause = clause_of(p);
    // A token is quoted when its first non-apostrophe code point is.
    if (quotes && clauses.places[p].scope_start < quoted.size() && quoted[clauses.places[p].scope_start]) mark(p);
    // Marks up to negation_window following tokens in the same clause, unless that clause ends in
    // a question mark. With a window of 3 and a negator at 2 in a clause ending at 4, tokens 3 and
    // 4 are marked.
    if (scope.negation_window >= 1 && p + 1 < n && !clauses.question[clause] && is_negator_at(scope, tokens, ids, p)) {
      for (std::size_t q = p + 1; q < n && q - p <= scope.negation_window && clause_of(q) == clause; ++q) mark(q);
    }
    if (p >= 1 && scope.person_window >= 1) {
      // The person class of the closest preceding token that has one, within person_window and the
      // same clause.
      PersonClass nearest = PersonClass::none;
      bool first_person = false;
      for (std::size_t back = 1; back <= p && back <= scope.person_window; ++back) {
        const std::size_t q = p - back;
        if (clause_of(q) != clause) break;
        const PersonClass person = scope.role_of(ids[q]).person;
        if (nearest == PersonClass::none) nearest = person;
        first_person = first_person || person == PersonClass::first;
      }
      // A first-person token shortly after `p` in the same clause also clears it.
      for (std::size_t q = p + 1; q < n && q - p <= scope.person_after_window && clause_of(q) == clause; ++q) {
        first_person = first_person || scope.role_of(ids[q]).person == PersonClass::first;
      }
      // For example, in "you feel sad", "sad" is marked, because the closest person before it is
      // "you" and no first-person token is near.
      if ((nearest == PersonClass::second || nearest == PersonClass::third) && !first_person) mark(p);
    }
  }
  return layout;
}

std::uint64_t count_measure_matches(const CompiledMeasure& measure, std::span<const std::string> tokens,
                                    std::span<const TokenId> ids, const ScopeLayout& layout,
                                    std::vector<std::string>* collector) {
  const std::size_t n = tokens.size();
  std::uint64_t count = 0;
  for (std::size_t f = 0; f < n;) {
    const bool marked = is_marked(layout, f);
    std::size_t best = 0;
    bool droppable = false;
    const auto consider = [&](const std::vector<LexiconEntry>& entries) {
      for (const LexiconEntry& entry : entries) {
        const std::size_t m = entry.tokens.size();
        // Skips entries that run past the end, need message start elsewhere, or are shorter than
        // the current best.
        if (f + m > n || (entry.message_start && f != 0) || m < best) continue;
        // An equal-length entry matters only if it can turn a marked, droppable match into a
        // counted one.
        if (m == best && !(marked && droppable && !entry.scoped)) continue;  // cannot change the outcome
        bool matches = true;
        for (std::size_t i = 0; matches && i < m; ++i) {
          const TokenPattern& pattern = entry.tokens[i];
          matches = pattern.prefix ? std::string_view(tokens[f + i]).starts_with(pattern.text) : pattern.text == tokens[f + i];
        }
        if (!matches) continue;
        // A longer entry replaces the best and takes its own scoped flag. An equal one reaches the
        // else branch only when unscoped, so it clears droppable.
        if (m > best) {
          best = m;
          droppable = entry.scoped;
        } else {
          droppable = false;
        }
      }
    };
    if (const auto it = measure.by_first.find(ids[f]); it != measure.by_first.end()) consider(it->second);
    if (f + 1 < n) {
      if (const auto it = measure.by_pair.find(token_pair_key(ids[f], ids[f + 1])); it != measure.by_pair.end())
        consider(it->second);
    }
    // Every prefix of the token up to longest_prefix characters is looked up.
    const std::size_t longest = std::min<std::size_t>(tokens[f].size(), measure.longest_prefix);
    for (std::size_t k = 1; k <= longest; ++k) {
      if (const auto it = measure.by_prefix.find(tokens[f].substr(0, k)); it != measure.by_prefix.end()) consider(it->second);
    }
    if (best == 0) {
      ++f;
      continue;
    }
    // A set-aside match still advances `f` by its length below, so no match starts inside it.
    if (!(marked && droppable)) {
      ++count;
      if (collector != nullptr) {
        std::string text = tokens[f];
        for (std::size_t i = 1; i < best; ++i) (text += ' ') += tokens[f + i];
        collector->push_back(std::move(text));
      }
    }
    f += best;
  }
  return count;
}

}  // namespace orvale::ingest
