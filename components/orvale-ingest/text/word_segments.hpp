#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/unicode_properties.hpp"
#include "orvale-ingest/text/utf8.hpp"

// Default word boundaries of UAX #29 (rules WB1 to WB999, no tailoring, no dictionary) over the
// Unicode 17.0 tables. One pass over the borrowed text, nothing allocated.
namespace orvale::ingest::word_break {

// One code point as the scanner read it.
struct Step {
  std::size_t offset;           // byte offset in the text
  std::uint32_t length;         // bytes; an invalid sequence reads as one U+FFFD
  std::uint16_t props;          // unicode::properties of the code point
  bool boundary_before;         // a word boundary lies right before it (always for the first)
};

class Scanner {
 public:
  explicit Scanner(std::string_view text) noexcept : text_(text) {}

  // Reads the next code point into `step`; false at the end of the text.
  bool next(Step& step) noexcept {
    if (pos_ >= text_.size()) return false;
    const auto cp = utf8::decode_at(text_, pos_);
    const std::uint16_t props = unicode::properties(cp.value);
    const WB r = wb(props);
    step = {pos_, cp.length, props, first_ || breaks_before(r, props, pos_ + cp.length)};
    push(r);
    pos_ += cp.length;
    return true;
  }

  // Passes over the ASCII letters that follow a letter, without a step for each: they join it
  // (WB5) and no rule looks at them one by one. Gives how many were passed.
  std::size_t skip_letter_run() noexcept {
    if (!ah_letter(raw_prev_)) return 0;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && is_ascii_letter(text_[pos_])) ++pos_;
    const std::size_t n = pos_ - start;
    if (n > 0) {
      left_left_ = n == 1 ? left_ : WB::ALetter;
      left_ = raw_prev_ = WB::ALetter;
    }
    return n;
  }

 private:
  using WB = unicode::WordBreak;

  static WB wb(std::uint16_t props) noexcept { return static_cast<WB>(props & unicode::detail::kWordBreakMask); }
  static bool ignorable(WB p) noexcept { return p == WB::Extend || p == WB::Format || p == WB::ZWJ; }
  static bool newline(WB p) noexcept { return p == WB::CR || p == WB::LF || p == WB::Newline; }
  static bool ah_letter(WB p) noexcept { return p == WB::ALetter || p == WB::Hebrew_Letter; }
  static bool mid_num_let_q(WB p) noexcept { return p == WB::MidNumLet || p == WB::Single_Quote; }

  // WB4 folds Extend, Format and ZWJ into the character before them, except at the start of the
  // text and after a line break, where they stand for themselves.
  void push(WB r) noexcept {
    if (first_ || !ignorable(r) || newline(raw_prev_)) {
      left_left_ = left_;
      left_ = r;
      ri_run_ = r == WB::Regional_Indicator ? ri_run_ + 1 : 0;
    }
    raw_prev_ = r;
    first_ = false;
  }

  // The Word_Break value of the first character after `from` that WB4 does not fold away, or
  // nothing at the end of the text.
  std::optional<WB> look_ahead(std::size_t from) const noexcept {
    while (from < text_.size()) {
      const auto cp = utf8::decode_at(text_, from);
      const WB p = unicode::word_break(cp.value);
      if (!ignorable(p)) return p;
      from += cp.length;
    }
    return std::nullopt;
  }

  // Whether a boundary lies between the character before and one of value `r`; `after` is the
  // byte offset that follows the latter.
  bool breaks_before(WB r, std::uint16_t props, std::size_t after) const noexcept {
    // Fast path for a letter right after a letter (WB5): no earlier rule can hold there.
    if (ah_letter(r) && ah_letter(raw_prev_)) return false;
    if (raw_prev_ == WB::CR && r == WB::LF) return false;         // WB3
    if (newline(raw_prev_) || newline(r)) return true;            // WB3a, WB3b
    if (raw_prev_ == WB::ZWJ && (props & unicode::detail::kExtendedPictographic)) return false;  // WB3c
    if (raw_prev_ == WB::WSegSpace && r == WB::WSegSpace) return false;  // WB3d
    if (ignorable(r)) return false;                               // WB4
    const WB l = left_;
    if (ah_letter(l) && ah_letter(r)) return false;               // WB5
    if (ah_letter(l) && (r == WB::MidLetter || mid_num_let_q(r))) {  // WB6
      const auto n = look_ahead(after);
      if (n && ah_letter(*n)) return false;
    }
    if (ah_letter(left_left_) && (l == WB::MidLetter || mid_num_let_q(l)) && ah_letter(r)) return false;  // WB7
    if (l == WB::Hebrew_Letter && r == WB::Single_Quote) return false;  // WB7a
    if (l == WB::Hebrew_Letter && r == WB::Double_Quote) {        // WB7b
      const auto n = look_ahead(after);
      if (n && *n == WB::Hebrew_Letter) return false;
    }
    if (left_left_ == WB::Hebrew_Letter && l == WB::Double_Quote && r == WB::Hebrew_Letter) return false;  // WB7c
    if (l == WB::Numeric && r == WB::Numeric) return false;       // WB8
    if (ah_letter(l) && r == WB::Numeric) return false;           // WB9
    if (l == WB::Numeric && ah_letter(r)) return false;           // WB10
    if (left_left_ == WB::Numeric && (l == WB::MidNum || mid_num_let_q(l)) && r == WB::Numeric) return false;  // WB11
    if (l == WB::Numeric && (r == WB::MidNum || mid_num_let_q(r))) {  // WB12
      const auto n = look_ahead(after);
      if (n && *n == WB::Numeric) return false;
    }
    if (l == WB::Katakana && r == WB::Katakana) return false;     // WB13
    if ((ah_letter(l) || l == WB::Numeric || l == WB::Katakana || l == WB::ExtendNumLet) &&
        r == WB::ExtendNumLet)
      return false;  // WB13a
    if (l == WB::ExtendNumLet && (ah_letter(r) || r == WB::Numeric || r == WB::Katakana)) return false;  // WB13b
    if (l == WB::Regional_Indicator && r == WB::Regional_Indicator && ri_run_ % 2 == 1) return false;  // WB15, WB16
    return true;                                                   // WB999
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  bool first_ = true;
  WB raw_prev_ = WB::Other;   // the character right before, unfolded
  WB left_ = WB::Other;       // the characters before, with WB4 applied
  WB left_left_ = WB::Other;
  std::uint32_t ri_run_ = 0;  // regional indicators ending at `left_`
};

}  // namespace orvale::ingest::word_break

namespace orvale::ingest {

// The segments of a text between consecutive word boundaries, spaces and punctuation included.
class WordSegments {
 public:
  explicit WordSegments(std::string_view text) noexcept : text_(text), scanner_(text) {}

  // The next segment, or nothing after the last.
  std::optional<std::string_view> next() noexcept;

 private:
  std::string_view text_;
  word_break::Scanner scanner_;
  word_break::Step pending_{};
  bool has_pending_ = false;
};

}  // namespace orvale::ingest
