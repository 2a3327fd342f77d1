#pragma once
// The orders of the analysis request: recording lines, the people read from group conversations and
// the speech events of a recording.
#include <cstdint>
#include <optional>
#include <vector>

#include "orvale-ingest/order/compare.hpp"

namespace orvale::ingest {

// The lines of a recording conversation, after one speaker's overlapping lines are merged: by
// `start_ms`, a line without one first; equal starts keep their order. `start_of(l)` gives the
// optional start.
template <class T, class StartOf> void sort_request_lines(std::vector<T>& lines, StartOf&& start_of) {
  order::stable_sort_by_key(lines, [&](const T& l) { return std::optional<std::uint64_t>(start_of(l)); });
}

// The other people of the selected group conversations with the words they wrote: most words first,
// then by name. `key_of(p)` gives its `order::NameCount`; the caller keeps the first `read_people`.
template <class T, class KeyOf> void sort_request_people(std::vector<T>& people, KeyOf&& key_of) {
  order::stable_sort_by(people, key_of, order::compare_name_counts);
}

// The start (+1) and end (-1) of every utterance of a recording, in milliseconds: by time, and at one
// time every end before every start.
struct SpeechEvent {
  std::uint64_t at_ms = 0;
  std::int8_t step = 1;
  auto operator<=>(const SpeechEvent&) const = default;
};
void sort_speech_events(std::vector<SpeechEvent>& events);

}  // namespace orvale::ingest
