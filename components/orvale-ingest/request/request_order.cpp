/*
 * Sorts by time, then step, so at one time ends (-1) precede starts.
 */
#include "orvale-ingest/request/request_order.hpp"

namespace orvale::ingest {

void sort_speech_events(std::vector<SpeechEvent>& events) {
  order::stable_sort_by_key(events, [](const SpeechEvent& e) { return e; });
}

}  // namespace orvale::ingest
