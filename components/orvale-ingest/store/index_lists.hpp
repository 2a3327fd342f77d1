#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orvale-ingest/model/store_index.hpp"

namespace orvale::ingest {

// The small list rules of the sources store. Each changes its list in place in one pass and keeps
// the survivors in their order.

// (position, stored-source key): one source of a job or report.
using LinkedSource = std::pair<std::uint64_t, std::string>;

void drop_saved_chat_by_id(std::vector<SavedChat>& chats, std::string_view id);
// Keeps the entries whose "chat-<id>.bin" in `folder` exists (its metadata can be read); an id
// that is not 64 lower-case hexadecimal digits names no file and is dropped.
void keep_saved_chats_with_files(std::vector<SavedChat>& chats, const std::filesystem::path& folder);
void drop_job_links(std::vector<Link>& links, std::string_view job_id);
// Links without a report stay, whatever `report_id` is.
void drop_report_links(std::vector<Link>& links, std::string_view report_id);
// Removes each pair equal to the one just before it.
void dedup_linked_sources(std::vector<LinkedSource>& pairs);

// The report ids of the links, key by key in key order, each key's links in order; repeats kept.
std::vector<std::string> report_ids_of_links(const std::map<std::string, std::vector<Link>>& entries);
// The keys, in key order, with a link of exactly that report (set) and that position. Consumes the map.
std::vector<std::string> keys_linked_to_report(std::map<std::string, std::vector<Link>>&& entries,
                                               std::string_view report_id, std::uint64_t position);

}  // namespace orvale::ingest
