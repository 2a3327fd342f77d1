/*
 * Checks that laughter and crying events survive with their confidences and order intact. Inputs
 * holding only other kinds, or nothing at all, give an empty result.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/sources/recording/sound_selection.hpp"

namespace orvale::ingest {
namespace {

// Builds an event of the given kind and confidence for comparison by value.
SoundEvent event(SoundKind kind, float confidence) { return {*json::Finite32::make(confidence), kind}; }

TEST(KeepLaughterAndCrying, KeepsThoseTwoKindsUnchangedInOrder) {
  using K = SoundKind;
  const std::vector<SoundEvent> mixed{event(K::sigh, 0.9f), event(K::laughter, 0.7f), event(K::screaming, 0.8f),
                                      event(K::crying, 0.6f), event(K::laughter, 0.5f), event(K::shouting, 0.4f)};
  EXPECT_EQ(keep_laughter_and_crying(mixed),
            (std::vector<SoundEvent>{event(K::laughter, 0.7f), event(K::crying, 0.6f), event(K::laughter, 0.5f)}));
  EXPECT_TRUE(keep_laughter_and_crying({event(K::sigh, 0.3f), event(K::sigh, 0.2f)}).empty());
  EXPECT_TRUE(keep_laughter_and_crying({}).empty());
}

}  // namespace
}  // namespace orvale::ingest
