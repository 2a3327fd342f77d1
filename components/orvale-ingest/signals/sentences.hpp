#pragma once
// Sentence spans of a message text, in code points: a sentence ends at a line feed, or at a run of
// terminators (with the closing marks after it) followed by white space or the end of the text; a
// lone full stop after an initial or a common abbreviation does not end one.
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace orvale::ingest {

// [start, end) in code points.
using SentenceSpan = std::pair<std::size_t, std::size_t>;

std::vector<SentenceSpan> split_sentences(std::string_view text);

// Appends [start, end) without the white space at its two ends, unless nothing is left.
void push_trimmed_span(std::span<const char32_t> code_points, std::vector<SentenceSpan>& spans, std::size_t start,
                       std::size_t end);

}  // namespace orvale::ingest
