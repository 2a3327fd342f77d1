/*
 * Filters sound events down to laughter and crying, copying each match in its original order.
 */
#include "orvale-ingest/sources/recording/sound_selection.hpp"

namespace orvale::ingest {

std::vector<SoundEvent> keep_laughter_and_crying(const std::vector<SoundEvent>& events) {
  std::vector<SoundEvent> kept;
  for (const SoundEvent& e : events) {
    if (e.kind == SoundKind::laughter || e.kind == SoundKind::crying) kept.push_back(e);
  }
  return kept;
}

}  // namespace orvale::ingest
