#pragma once
#include <vector>

#include "orvale-ingest/model/message.hpp"

namespace orvale::ingest {

// The laughter and crying of an utterance that becomes no message, unchanged and in order; they are
// worth keeping on the nearest message, unlike sighs, shouting and screaming.
std::vector<SoundEvent> keep_laughter_and_crying(const std::vector<SoundEvent>& events);

}  // namespace orvale::ingest
