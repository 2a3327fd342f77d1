#include "orvale-ingest/sources/chat_download/unique_ids.hpp"

namespace orvale::ingest {

bool ThreadMessageIds::take(std::string_view id) { return taken_.emplace(id).second; }

std::string ThreadMessageIds::take_unique(std::string base) {
  if (taken_.insert(base).second) return base;
  std::uint64_t& counter = next_counter_.try_emplace(base, 1).first->second;
  for (;; ++counter) {
    std::string candidate = base + "." + std::to_string(counter);
    if (taken_.insert(candidate).second) {
      ++counter;
      return candidate;
    }
  }
}

}  // namespace orvale::ingest
