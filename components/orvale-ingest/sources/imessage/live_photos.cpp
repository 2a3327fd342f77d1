/*
 * Drops the video half of live photos. Every still's (message, stem) key is collected first, then
 * each video is kept unless its own message holds a still with the same stem.
 */
#include "orvale-ingest/sources/imessage/live_photos.hpp"

#include <functional>

#include "orvale-ingest/text/ascii.hpp"

namespace orvale::ingest {

std::size_t StillKeyHash::operator()(const StillKey& k) const noexcept {
  const std::size_t a = std::hash<std::string_view>{}(k.message_id);
  const std::size_t b = std::hash<std::string>{}(k.stem);
  // Mixes both fields' hashes so the message id and the stem each affect the result.
  return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
}

std::string attachment_pair_key(std::string_view name) {
  // "dir/IMG_1.MOV" loses "dir/", then ".MOV", and lowers to "img_1".
  if (const auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  if (const auto dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  return lower_ascii(name);
}

StillKeys still_attachment_keys(std::span<const LivePhotoPart> parts) {
  StillKeys stills;
  stills.reserve(parts.size());
  for (const auto& p : parts) {
    // The keys' message ids are views into `parts`, so the set is valid only while `parts` is.
    if (!p.is_video) stills.insert({p.message_id, attachment_pair_key(p.name)});
  }
  return stills;
}

std::vector<bool> live_photo_survivors(std::span<const LivePhotoPart> parts) {
  const StillKeys stills = still_attachment_keys(parts);
  std::vector<bool> keep(parts.size(), true);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Only a video is ever dropped, and only for a still in the same message; a still elsewhere
    // does not pair with it.
    if (parts[i].is_video && stills.contains({parts[i].message_id, attachment_pair_key(parts[i].name)})) keep[i] = false;
  }
  return keep;
}

}  // namespace orvale::ingest
