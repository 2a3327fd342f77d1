#pragma once
// A live photo arrives as a still and a short video with the same name in one message; the video is
// the moving half and is dropped wherever the still is kept.
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace orvale::ingest {

// The stem that pairs the halves: the text after the last "/", cut before its last ".", with A-Z
// lowered (IMG_0001.HEIC gives img_0001, a.b.mov gives a.b, .mov gives the empty text).
std::string attachment_pair_key(std::string_view name);

// What pairing reads of one attachment. `message_id` is equal for the attachments of one message and
// different between messages.
struct LivePhotoPart {
  std::string_view message_id;
  std::string_view name;
  bool is_video = false;
};

// A still's pair: its message and its name's stem (`attachment_pair_key`).
struct StillKey {
  std::string_view message_id;
  std::string stem;
  bool operator==(const StillKey&) const = default;
};
struct StillKeyHash {
  std::size_t operator()(const StillKey& k) const noexcept;
};
using StillKeys = std::unordered_set<StillKey, StillKeyHash>;

// The pairs of every part that is not a video; the views point into `parts`.
StillKeys still_attachment_keys(std::span<const LivePhotoPart> parts);

// For each part, whether it stays: every still, and every video whose message holds no still of the
// same stem. The stills are gathered over the whole list first, so order does not matter.
std::vector<bool> live_photo_survivors(std::span<const LivePhotoPart> parts);

// Removes the paired videos from `items` in place, keeping the order of the rest. `describe` gives
// the `LivePhotoPart` of an item (its views must stay valid during the call).
template <class T, class Describe> void drop_live_photo_videos(std::vector<T>& items, Describe&& describe) {
  std::vector<LivePhotoPart> parts;
  parts.reserve(items.size());
  for (const T& item : items) parts.push_back(describe(item));
  const std::vector<bool> keep = live_photo_survivors(parts);
  std::size_t out = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!keep[i]) continue;
    if (out != i) items[out] = std::move(items[i]);
    ++out;
  }
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(out), items.end());
}

}  // namespace orvale::ingest
