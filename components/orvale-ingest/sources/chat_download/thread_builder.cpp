/*
 * Finds a download's user as the single participant that all of its threads share, starting from
 * the first thread's participant list.
 */
#include "orvale-ingest/sources/chat_download/thread_builder.hpp"

#include "orvale-ingest/text/name_lists.hpp"

namespace orvale::ingest {

std::optional<std::string> only_participant_of_every_thread(const std::vector<ChatThread>& threads) {
  if (threads.size() < 2) return std::nullopt;
  std::vector<std::string> candidates = threads.front().participants;
  std::vector<std::vector<std::string>> lists;
  lists.reserve(threads.size());
  // The first thread's own list is among the lists too; with threads [a, b], [b, c] and [b], only
  // b remains.
  for (const ChatThread& thread : threads) lists.push_back(thread.participants);
  names_in_every_list(candidates, lists);
  if (candidates.size() != 1) return std::nullopt;
  return std::move(candidates.front());
}

}  // namespace orvale::ingest
