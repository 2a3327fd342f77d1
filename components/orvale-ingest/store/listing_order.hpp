#pragma once
// The orders in which the sources store lists what it holds.
#include <vector>

#include "orvale-ingest/model/store_index.hpp"
#include "orvale-ingest/store/index_lists.hpp"

namespace orvale::ingest {

// The saved-chat list, the latest import first; equal times keep the list's stored order.
void sort_saved_chats(std::vector<SavedChat>& chats);

// The stored sources of one job or report: by position, then key (bytes).
void sort_linked_sources(std::vector<LinkedSource>& sources);

}  // namespace orvale::ingest
