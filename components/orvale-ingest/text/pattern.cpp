/*
 * Wraps the 8-bit PCRE2 API. Pattern compiles a source once, adds JIT code where it can, and owns
 * the result; find and matches make a fresh match block on each call and copy its offsets into a
 * PatternMatch. PatternMatcher instead keeps one block, and one match context when a limit is set,
 * and reads groups straight from that block until its next call. Both go through run_match, and
 * both report engine errors as PatternError, kept apart from no match.
 */
#include "orvale-ingest/text/pattern.hpp"

// PCRE2 needs the code unit width before its header; 8 maps the generic pcre2_* names to the UTF-8
// byte functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <new>

#include "orvale-ingest/base/stop_program.hpp"

namespace orvale::ingest {
namespace {

std::string error_text(int code) {
  PCRE2_UCHAR buffer[256];
  // n is the message length, or negative when the code is unknown or the buffer too short; then
  // only the number is reported.
  const int n = pcre2_get_error_message(code, buffer, sizeof buffer);
  return n < 0 ? "regular expression error " + std::to_string(code)
               : std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
}

struct MatchDataDeleter {
  void operator()(pcre2_match_data* data) const noexcept { pcre2_match_data_free(data); }
};
using MatchData = std::unique_ptr<pcre2_match_data, MatchDataDeleter>;

// The JIT code's stack is small and fixed; a long repetition that must keep its backtracking
// points (a domain of thousands of labels) overflows it. The interpreter keeps them on the heap,
// within the match limits, and gives the same match.
int run_match(const pcre2_code* code, std::string_view subject, std::size_t start, pcre2_match_data* data,
              pcre2_match_context* context) {
  const auto* bytes = reinterpret_cast<PCRE2_SPTR>(subject.data());
  const int rc = pcre2_match(code, bytes, subject.size(), start, 0, data, context);
  if (rc != PCRE2_ERROR_JIT_STACKLIMIT) return rc;
  return pcre2_match(code, bytes, subject.size(), start, PCRE2_NO_JIT, data, context);
}

}  // namespace

std::optional<std::string_view> PatternMatch::group(std::string_view subject, std::size_t i) const {
  if (i >= groups.size() || !groups[i]) return std::nullopt;
  return subject.substr(groups[i]->begin, groups[i]->end - groups[i]->begin);
}

Pattern::Pattern(std::string_view source, std::string_view defect_message, std::uint32_t extra_options) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  // A null compile context means default settings; the error code and offset are not read, since a
  // failed compile stops the program.
  code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(),
                        PCRE2_UTF | PCRE2_UCP | PCRE2_DOLLAR_ENDONLY | PCRE2_MATCH_INVALID_UTF | extra_options,
                        &error, &offset, nullptr);
  if (code_ == nullptr) stop_program(defect_message);
  // Without JIT (not built for every machine) the interpreter runs the same pattern.
  pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);
}

Pattern::~Pattern() { pcre2_code_free(code_); }

std::expected<bool, PatternError> Pattern::matches(std::string_view subject) const {
  auto found = find(subject);
  // An engine error passes through as is, so a failed match never reads as false.
  if (!found) return std::unexpected(std::move(found.error()));
  return found->has_value();
}

std::expected<std::optional<PatternMatch>, PatternError> Pattern::find(std::string_view subject,
                                                                       std::size_t start) const {
  // A start past the end counts as no match, not as an offset error; a start equal to the size
  // still runs, so an empty match at the very end can be found.
  if (start > subject.size()) return std::optional<PatternMatch>{};
  const MatchData data(pcre2_match_data_create_from_pattern(code_, nullptr));
  if (!data) return std::unexpected(PatternError{PCRE2_ERROR_NOMEMORY, error_text(PCRE2_ERROR_NOMEMORY)});
  const int rc = run_match(code_, subject, start, data.get(), nullptr);
  if (rc == PCRE2_ERROR_NOMATCH) return std::optional<PatternMatch>{};
  if (rc < 0) return std::unexpected(PatternError{rc, error_text(rc)});
  const std::uint32_t count = pcre2_get_ovector_count(data.get());
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
  PatternMatch match;
  match.groups.resize(count);
  // Every pair of the vector is read, not just the first rc; a group that took no part holds
  // PCRE2_UNSET and stays empty.
  for (std::uint32_t i = 0; i < count; ++i) {
    if (ovector[2 * i] != PCRE2_UNSET) match.groups[i] = PatternMatch::Span{ovector[2 * i], ovector[2 * i + 1]};
  }
  return std::optional<PatternMatch>{std::move(match)};
}

PatternMatcher::PatternMatcher(const Pattern& pattern, MatchLimits limits)
    : pattern_(pattern), data_(pcre2_match_data_create_from_pattern(pattern.code_, nullptr)) {
  if (data_ == nullptr) throw std::bad_alloc();
  // With no limit the context stays null, and pcre2_match uses its default limits.
  if (limits.match_limit) {
    context_ = pcre2_match_context_create(nullptr);
    if (context_ == nullptr) {
      // The destructor does not run when a constructor throws, so the block already made is freed
      // here first.
      pcre2_match_data_free(data_);
      throw std::bad_alloc();
    }
    pcre2_set_match_limit(context_, *limits.match_limit);
  }
}

PatternMatcher::~PatternMatcher() {
  pcre2_match_context_free(context_);
  pcre2_match_data_free(data_);
}

std::expected<bool, PatternError> PatternMatcher::match(std::string_view subject, std::size_t start) {
  // Reset first, so group() after a failed or erroring call gives nothing rather than the previous
  // match's groups.
  groups_ = 0;
  subject_ = subject;
  if (start > subject.size()) return false;
  const int rc = run_match(pattern_.code_, subject, start, data_, context_);
  if (rc == PCRE2_ERROR_NOMATCH) return false;
  if (rc < 0) return std::unexpected(PatternError{rc, error_text(rc)});
  // 0: more groups than the block holds, which cannot be, since it was made from the pattern.
  groups_ = rc == 0 ? pcre2_get_ovector_count(data_) : static_cast<std::uint32_t>(rc);
  return true;
}

std::optional<std::string_view> PatternMatcher::group(std::size_t i) const {
  // groups_ is rc, one more than the highest group set, so any group above it gives nothing
  // without reading the vector.
  if (i >= groups_) return std::nullopt;
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data_);
  if (ovector[2 * i] == PCRE2_UNSET) return std::nullopt;
  return subject_.substr(ovector[2 * i], ovector[2 * i + 1] - ovector[2 * i]);
}

}  // namespace orvale::ingest
