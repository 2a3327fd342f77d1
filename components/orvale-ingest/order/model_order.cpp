/*
 * Implements the shared model orderings on top of compare.hpp: sent_at through the member sort,
 * which moves only positions, span start, sound kind and region start through computed keys, and
 * paths through the component comparison.
 */
#include "orvale-ingest/order/model_order.hpp"

#include "orvale-ingest/model/message.hpp"
#include "orvale-ingest/order/compare.hpp"

namespace orvale::ingest {

void sort_messages_by_time(std::vector<Message>& messages) {
  order::stable_sort_by_member(messages, &Message::sent_at);
}

void sort_messages_for_reading(SourceKind source, std::vector<Message>& messages) {
  if (source == SourceKind::recording) {
    // A message without a span gets key 0, so it sorts before every spanned message except those
    // that start at 0, and among those it keeps its input order.
    order::stable_sort_by_key(messages, [](const Message& m) { return m.span_ms ? m.span_ms->start : 0; });
  } else {
    sort_messages_by_time(messages);
  }
}

void sort_paths(std::vector<std::filesystem::path>& paths) {
  order::stable_sort_by(paths, [](const std::filesystem::path& a, const std::filesystem::path& b) {
    return order::compare_paths(a, b);
  });
}

void sort_sound_events(std::vector<SoundEvent>& sounds) {
  // The key is the kind's position in the vocabulary.
  order::stable_sort_by_key(sounds, [](const SoundEvent& s) { return static_cast<int>(s.kind); });
}

void sort_speech_regions(std::vector<SpeechRegion>& regions) {
  order::stable_sort_by_key(regions, [](const SpeechRegion& r) { return r.first; });
}

}  // namespace orvale::ingest
