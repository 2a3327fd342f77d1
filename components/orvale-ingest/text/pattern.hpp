#pragma once
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;
struct pcre2_real_match_context_8;

// Fixed regular expressions of the core (PCRE2). Every pattern is compiled with UTF, Unicode
// classes (UCP: \d, \s, \w and \b by Unicode properties) and DOLLAR_ENDONLY ("$" is the true end);
// ill-formed UTF-8 in a subject is never matched rather than an error. Keep one `Pattern` per
// fixed pattern in a function-local static: it compiles once and is shared by all threads.
namespace orvale::ingest {

// A failed match (the engine's error code and message), never to be taken for "no match".
struct PatternError {
  int code = 0;
  std::string message;
};

// One match: the byte ranges of the whole match (group 0) and of each group, nothing for a group
// that took no part.
struct PatternMatch {
  struct Span {
    std::size_t begin;
    std::size_t end;
  };
  std::vector<std::optional<Span>> groups;

  std::size_t begin() const { return groups[0]->begin; }
  std::size_t end() const { return groups[0]->end; }
  std::optional<std::string_view> group(std::string_view subject, std::size_t i) const;
};

class Pattern {
 public:
  // A pattern that does not compile stops the program with `defect_message` (a defect of the
  // program, never of its input). `extra_options` are further PCRE2 compile options.
  Pattern(std::string_view source, std::string_view defect_message, std::uint32_t extra_options = 0);
  ~Pattern();
  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;

  // Whether the pattern matches anywhere in `subject`.
  std::expected<bool, PatternError> matches(std::string_view subject) const;

  // The first match that starts at or after byte `start`.
  std::expected<std::optional<PatternMatch>, PatternError> find(std::string_view subject, std::size_t start = 0) const;

 private:
  friend class PatternMatcher;
  pcre2_real_code_8* code_ = nullptr;
};

// Limits on one match; unset ones are the library's defaults. Tests set tiny ones to provoke the
// engine's errors.
struct MatchLimits {
  std::optional<std::uint32_t> match_limit;
};

// The reusable-match form, for one pattern run over many subjects (every line of a file): one match
// block made up front and kept, so a match allocates nothing. One matcher per thread; the pattern
// must outlive it.
class PatternMatcher {
 public:
  explicit PatternMatcher(const Pattern& pattern, MatchLimits limits = {});
  ~PatternMatcher();
  PatternMatcher(const PatternMatcher&) = delete;
  PatternMatcher& operator=(const PatternMatcher&) = delete;

  // Whether the pattern matches in `subject` at or after byte `start`. The groups of a match stay
  // readable until the next call; `subject` must stay alive as long.
  std::expected<bool, PatternError> match(std::string_view subject, std::size_t start = 0);

  // A group of the last successful match; nothing for a group that took no part.
  std::optional<std::string_view> group(std::size_t i) const;

 private:
  const Pattern& pattern_;
  pcre2_real_match_data_8* data_ = nullptr;
  pcre2_real_match_context_8* context_ = nullptr;
  std::string_view subject_;
  std::uint32_t groups_ = 0;  // of the last successful match, group 0 included; 0 after a failure
};

}  // namespace orvale::ingest
