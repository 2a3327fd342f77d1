#pragma once
// The user's Address Book databases, in the Mac and the iPhone layout: who is named what, and which
// record each phone number and e-mail address belongs to.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "orvale-ingest/sources/imessage/messages_source.hpp"
#include "orvale-ingest/sqlite/statement.hpp"

namespace orvale::ingest {

// "record:" + the Address Book's position in the list + ":" + the record's row id.
std::string record_key(std::size_t address_book, std::int64_t row_id);

struct ContactIndex {
  NameMap names;                                             // record key to display name
  std::unordered_map<std::string, std::string> addresses;   // address key to record key; the first claim wins
};

// Adds the records and addresses of the Address Book at `path`, the `position`-th of the list, to
// `index`. Any failure (opening, a missing table, a wrong column type) fails the whole read.
IngestResult<void> read_address_book(const std::filesystem::path& path, std::size_t position,
                                       std::string_view region, ContactIndex& index);

// First name and last name joined by a space and trimmed, else the organization trimmed, else nothing.
std::optional<std::string> contact_display_name(const std::optional<std::string>& first,
                                                const std::optional<std::string>& last,
                                                const std::optional<std::string>& organization);

}  // namespace orvale::ingest
