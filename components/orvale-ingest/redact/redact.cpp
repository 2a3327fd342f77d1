#include "orvale-ingest/redact/redact.hpp"

#include <algorithm>
#include <memory>

#include "orvale-ingest/base/stop_program.hpp"
#include "orvale-ingest/redact/rules.hpp"

namespace orvale::ingest {
namespace {

enum class PieceState : std::uint8_t { plain, kept, redacted };
enum class Digits : std::uint8_t { unknown, some, none };

// A stretch of the original text; pieces always tile it in order. Whether a plain piece holds an
// ASCII digit is found once, when a rule first needs it, and kept while the piece stays whole.
struct Piece {
  std::size_t begin;
  std::size_t end;
  PieceState state;
  RedactionKind kind;
  Digits digits = Digits::unknown;
};

bool lacks_digits(std::string_view text, Piece& piece) noexcept {
  if (piece.digits == Digits::unknown) {
    const auto* first = text.data() + piece.begin;
    const auto* last = text.data() + piece.end;
    piece.digits = std::any_of(first, last, [](char c) { return c >= '0' && c <= '9'; }) ? Digits::some : Digits::none;
  }
  return piece.digits == Digits::none;
}

// Per thread: a match block for each rule and the buffers of the piece lists, so a call allocates
// little beyond its result.
struct Scratch {
  std::vector<std::unique_ptr<PatternMatcher>> matchers;
  std::vector<Piece> pieces;
  std::vector<Piece> next;
  std::vector<RedactionMatch> spans;
};

Scratch& scratch(const std::deque<RedactionRule>& rules) {
  thread_local Scratch s;
  if (s.matchers.empty()) {
    for (const RedactionRule& rule : rules) s.matchers.push_back(std::make_unique<PatternMatcher>(rule.pattern));
  }
  return s;
}

void scan_piece(std::string_view text, const Piece& piece, const RedactionRule& rule, PatternMatcher& matcher,
                std::string_view region, Scratch& s) {
  const std::string_view stretch = text.substr(piece.begin, piece.end - piece.begin);
  std::size_t plain_from = 0;
  std::size_t pos = 0;
  while (pos < stretch.size()) {
    const auto found = matcher.match(stretch, pos);
    // The patterns are built not to backtrack without bound; an engine failure is a defect, and
    // going on would leave the rest of the stretch unscanned.
    if (!found) stop_program("redaction pattern matches: " + found.error().message);
    if (!*found) break;
    const std::string_view whole = *matcher.group(0);
    const auto match_end = static_cast<std::size_t>(whole.data() - stretch.data()) + whole.size();
    s.spans.clear();
    rule.check(stretch, matcher, region, s.spans);
    for (const RedactionMatch& span : s.spans) {
      if (span.begin > plain_from) s.next.push_back({piece.begin + plain_from, piece.begin + span.begin, PieceState::plain, {}});
      s.next.push_back({piece.begin + span.begin, piece.begin + span.end,
                        span.kind ? PieceState::redacted : PieceState::kept, span.kind.value_or(RedactionKind::url)});
      plain_from = span.end;
    }
    pos = match_end > pos ? match_end : pos + 1;
  }
  if (plain_from == 0) {
    s.next.push_back(piece);  // untouched: what is known of its digits still holds
  } else if (plain_from < stretch.size()) {
    s.next.push_back({piece.begin + plain_from, piece.end, PieceState::plain, {}});
  }
}

}  // namespace

RedactedText redact_text(std::string_view text, std::string_view region, const UrlNotes& notes) {
  RedactedText result;
  if (text.empty()) return result;
  const auto& rules = redaction_rules();
  Scratch& s = scratch(rules);
  s.pieces.assign(1, Piece{0, text.size(), PieceState::plain, {}});
  for (std::size_t r = 0; r < rules.size(); ++r) {
    const RedactionRule& rule = rules[r];
    s.next.clear();
    for (Piece& piece : s.pieces) {
      if (piece.state != PieceState::plain || (rule.needs == Needs::digit && lacks_digits(text, piece)) ||
          !rule.may_give_spans(text.substr(piece.begin, piece.end - piece.begin))) {
        s.next.push_back(piece);
        continue;
      }
      scan_piece(text, piece, rule, *s.matchers[r], region, s);
    }
    s.pieces.swap(s.next);
  }
  result.text.reserve(text.size());
  for (const Piece& piece : s.pieces) {
    const std::string_view original = text.substr(piece.begin, piece.end - piece.begin);
    if (piece.state != PieceState::redacted) {
      result.text += original;
      continue;
    }
    RedactionHit hit{std::string(original), piece.kind, std::nullopt};
    if (piece.kind == RedactionKind::url) {
      if (const auto note = notes.find(original); note != notes.end()) hit.note = note->second;
    }
    result.text += redaction_placeholder(hit);
    result.hits.push_back(std::move(hit));
  }
  return result;
}

}  // namespace orvale::ingest
