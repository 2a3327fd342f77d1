/*
 * Cuts a text into word segments by keeping the step that opens the next segment as pending_, so
 * each call resumes at the boundary where the previous call stopped.
 */
#include "orvale-ingest/text/word_segments.hpp"

namespace orvale::ingest {

std::optional<std::string_view> WordSegments::next() noexcept {
  word_break::Step step{};
  if (!has_pending_) {
    if (!scanner_.next(step)) return std::nullopt;
    pending_ = step;
  }
  has_pending_ = false;
  const std::size_t start = pending_.offset;
  while (scanner_.next(step)) {
    if (step.boundary_before) {
      pending_ = step;
      has_pending_ = true;
      return text_.substr(start, step.offset - start);
    }
  }
  return text_.substr(start);
}

}  // namespace orvale::ingest
