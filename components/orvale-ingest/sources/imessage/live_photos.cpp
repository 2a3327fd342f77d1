#include "orvale-ingest/sources/imessage/live_photos.hpp"

#include <functional>
#include <unordered_set>

#include "orvale-ingest/text/ascii.hpp"

namespace orvale::ingest {
namespace {

struct PairKey {
  std::string_view message_id;
  std::string stem;
  bool operator==(const PairKey&) const = default;
};

struct PairKeyHash {
  std::size_t operator()(const PairKey& k) const noexcept {
    const std::size_t a = std::hash<std::string_view>{}(k.message_id);
    const std::size_t b = std::hash<std::string>{}(k.stem);
    return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
  }
};

}  // namespace

std::string attachment_pair_key(std::string_view name) {
  if (const auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  if (const auto dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  return lower_ascii(name);
}

std::vector<bool> live_photo_survivors(std::span<const LivePhotoPart> parts) {
  std::unordered_set<PairKey, PairKeyHash> stills;
  stills.reserve(parts.size());
  for (const auto& p : parts) {
    if (!p.is_video) stills.insert({p.message_id, attachment_pair_key(p.name)});
  }
  std::vector<bool> keep(parts.size(), true);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].is_video && stills.contains({parts[i].message_id, attachment_pair_key(parts[i].name)})) keep[i] = false;
  }
  return keep;
}

}  // namespace orvale::ingest
