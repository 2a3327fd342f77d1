#pragma once
#include <string_view>

namespace orvale::ingest {

// True for a member whose name, lowered in ASCII, ends with ".txt": the chat text, not media.
bool is_text_member_name(std::string_view name);

// Removes the text members from a WhatsApp export's member index (a map keyed by member name),
// leaving its media files.
template <class Index> void drop_text_members(Index& index) {
  for (auto it = index.begin(); it != index.end();) {
    if (is_text_member_name(it->first)) {
      it = index.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace orvale::ingest
