/*
 * Keeps the sources store's index lists in shape. Each function either edits a vector in place,
 * using erase-if or an adjacent-duplicate erase, or walks the link map in key order.
 * keep_saved_chats_with_files is the only one that touches the file system, with one status call
 * per entry. keys_linked_to_report takes the map by rvalue and extracts each node, so the key
 * strings it keeps are moved out rather than copied.
 */
#include "orvale-ingest/store/index_lists.hpp"

#include <algorithm>
#include <system_error>

#include "orvale-ingest/crypto/hex.hpp"

namespace orvale::ingest {

void drop_saved_chat_by_id(std::vector<SavedChat>& chats, std::string_view id) {
  std::erase_if(chats, [&](const SavedChat& c) { return c.id == id; });
}

void keep_saved_chats_with_files(std::vector<SavedChat>& chats, const std::filesystem::path& folder) {
  std::erase_if(chats, [&](const SavedChat& c) {
    // An id read from the list names a path only when it has the form of an id.
    if (!is_store_key_text(c.id)) return true;
    std::error_code ec;
    // The status overload that takes an error code does not throw. Any error it reports, such as a
    // permission failure, drops the entry just as a missing file would.
    const auto status = std::filesystem::status(folder / ("chat-" + c.id + ".bin"), ec);
    return ec || !std::filesystem::exists(status);
  });
}

void drop_job_links(std::vector<Link>& links, std::string_view job_id) {
  std::erase_if(links, [&](const Link& l) { return l.job_id == job_id; });
}

void drop_report_links(std::vector<Link>& links, std::string_view report_id) {
  std::erase_if(links, [&](const Link& l) { return l.report_id && *l.report_id == report_id; });
}

void dedup_linked_sources(std::vector<LinkedSource>& pairs) {
  // std::unique only removes neighbours, so equal pairs that are not adjacent both survive.
  // linked_sources in the source links sorts before it calls this.
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
}

std::vector<std::string> report_ids_of_links(const std::map<std::string, std::vector<Link>>& entries) {
  std::vector<std::string> ids;
  for (const auto& [key, links] : entries) {
    for (const auto& link : links) {
      if (link.report_id) ids.push_back(*link.report_id);
    }
  }
  return ids;
}

std::vector<std::string> keys_linked_to_report(std::map<std::string, std::vector<Link>>&& entries,
                                               std::string_view report_id, std::uint64_t position) {
  std::vector<std::string> keys;
  while (!entries.empty()) {
    // Extracting each node empties the map as the loop goes, which lets the matching key be moved
    // into the result.
    auto node = entries.extract(entries.begin());
    const bool linked = std::any_of(node.mapped().begin(), node.mapped().end(), [&](const Link& l) {
      return l.report_id && *l.report_id == report_id && l.position == position;
    });
    if (linked) keys.push_back(std::move(node.key()));
  }
  return keys;
}

}  // namespace orvale::ingest
