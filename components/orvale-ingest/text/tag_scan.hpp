#pragma once
// Pieces of the scanners that stand in for the fixed tag patterns (HTML reduction, Teams message
// bodies): the patterns' Unicode classes (\s, \w), case-folded tag names and lazy searches for a
// closing tag, so that a reduction stays linear where a backtracking engine is quadratic.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvale::ingest::tag_scan {

inline constexpr std::size_t npos = std::string_view::npos;

// Unicode \s: White_Space and U+180E, which the horizontal-space class still holds.
bool is_space(char32_t c) noexcept;
// Unicode \w: letters, numbers and "_".
bool is_word(char32_t c) noexcept;

// Matches `name` (lower-case ASCII) at `i` under Unicode case folding, where "s" also matches
// U+017F LONG S and "k" U+212A KELVIN SIGN; the byte after it, or npos.
std::size_t match_name(std::string_view s, std::size_t i, std::string_view name) noexcept;
// Whether the byte at `i` can begin a match of `letter`: a cheap test before `match_name`.
bool may_start(std::string_view s, std::size_t i, char letter) noexcept;
// \b after a word character at `i`: the text ends there or holds no word character.
bool word_ends_at(std::string_view s, std::size_t i) noexcept;
std::size_t skip_spaces(std::string_view s, std::size_t i) noexcept;
// `\s*>` at `i`: the byte after the ">", or npos.
std::size_t match_tag_end(std::string_view s, std::size_t i) noexcept;

// The lazy `.*?</name\s*>` of an element `name`, asked with growing start positions: one
// remembered answer serves every later question until the start passes it, so linear overall.
class ClosingTag {
 public:
  explicit ClosingTag(std::string_view name) noexcept : name_(name) {}
  std::string_view name() const noexcept { return name_; }
  // The end of the first `</name\s*>` that starts at or after `from`, or none.
  std::optional<std::size_t> end_after(std::string_view s, std::size_t from) noexcept;

 private:
  std::string_view name_;
  std::size_t searched_from_ = npos;
  std::size_t close_begin_ = npos;
  std::size_t close_end_ = npos;
};

// Rewrites a buffer in place, left to right, where every replacement is no longer than what it
// replaces: the write position never passes the read position, and nothing ahead of the read
// position changes.
class Compactor {
 public:
  explicit Compactor(std::string& buffer) noexcept : buffer_(buffer) {}
  // Replaces [begin, end) by `replacement`, which is not longer.
  void replace(std::size_t begin, std::size_t end, std::string_view replacement = {}) noexcept;
  void finish() noexcept;

 private:
  void keep_until(std::size_t i) noexcept;

  std::string& buffer_;
  std::size_t write_ = 0;
  std::size_t read_ = 0;
};

// Replaces, left to right, every match that begins at a "<": `match_end(text, i)` gives the end of
// the match at `i`, or npos for none; `replacement` is no longer than any match.
template <class MatchEnd> void replace_tag_matches(std::string& buffer, std::string_view replacement, MatchEnd&& match_end) {
  const std::string_view s = buffer;  // stays valid: the buffer is rewritten only behind the read position
  Compactor out(buffer);
  std::size_t i = 0;
  while ((i = s.find('<', i)) != npos) {
    const std::size_t end = match_end(s, i);
    if (end == npos) {
      ++i;
      continue;
    }
    out.replace(i, end, replacement);
    i = end;
  }
  out.finish();
}

}  // namespace orvale::ingest::tag_scan
