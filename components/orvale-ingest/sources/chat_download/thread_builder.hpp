#pragma once
// A thread as a reader builds it up, row by row or event by event, and the user found from the
// finished threads.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "orvale-ingest/sources/chat_download/records.hpp"
#include "orvale-ingest/sources/chat_download/unique_ids.hpp"

namespace orvale::ingest {

struct ThreadBuilder {
  ChatThread thread;
  std::unordered_set<std::string> listed;  // the participants, for a check that stays linear
  ThreadMessageIds ids;

  // Appends `id` to the participants unless it is there already.
  void add_participant(std::string_view id) {
    if (listed.emplace(id).second) thread.participants.emplace_back(id);
  }
};

// With two threads or more: the one participant of the first thread that every thread lists.
// Nothing when there are fewer threads, or none or several such participants.
std::optional<std::string> only_participant_of_every_thread(const std::vector<ChatThread>& threads);

}  // namespace orvale::ingest
