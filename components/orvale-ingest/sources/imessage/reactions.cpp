/*
 * Maps a tapback type by its offset from 2000: 2003 gives laugh, while 2008 and above fall to
 * unlisted.
 */
#include "orvale-ingest/sources/imessage/reactions.hpp"

#include <array>

namespace orvale::ingest {

std::string_view reaction_name(std::int64_t type) noexcept {
  static constexpr std::array<std::string_view, 8> kNames{"love",      "like",     "dislike", "laugh",
                                                          "emphasize", "question", "emoji",   "sticker"};
  if (type >= 2000 && type < 2000 + static_cast<std::int64_t>(kNames.size())) return kNames[type - 2000];
  return "unlisted";
}

}  // namespace orvale::ingest
