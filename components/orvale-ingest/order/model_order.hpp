#pragma once
// The orderings of lists of model records that several subsystems share.
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "orvale-ingest/base/vocab.hpp"

namespace orvale::ingest {

// Declared only, so that a caller sorting paths or regions does not read the model's JSON forms.
struct Message;
struct SoundEvent;

// The messages of one conversation by `sent_at`, ascending; equal times keep their order.
void sort_messages_by_time(std::vector<Message>& messages);

// The messages of one conversation as search and the analysis request read them: a recording by the
// start of `span_ms` (0 without one), every other source by `sent_at`; equal keys keep their order.
void sort_messages_for_reading(SourceKind source, std::vector<Message>& messages);

// The entries of a folder listing by path, component by component; equal paths keep their order.
void sort_paths(std::vector<std::filesystem::path>& paths);

// The sound events of one message by their kind's place in the vocabulary (laughter, crying, sigh,
// shouting, screaming); equal kinds keep their order.
void sort_sound_events(std::vector<SoundEvent>& sounds);

// Speech regions (start, end) in samples, by start; equal starts keep their order.
using SpeechRegion = std::pair<std::uint64_t, std::uint64_t>;
void sort_speech_regions(std::vector<SpeechRegion>& regions);

}  // namespace orvale::ingest
