#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvale::ingest {

// One row of the contact table: a contact's number, name and one address text.
struct ContactAddress {
  std::int64_t number = 0;
  std::string name;
  std::string address;
};

// The name of the contact with the smallest number among those with exactly this address text.
std::optional<std::string> lowest_ranked_contact_name(std::span<const ContactAddress> contacts, std::string_view address);

// Each contact name as a name is kept: normalised and trimmed; nothing when that leaves it empty or
// it is exactly "(Unknown)", the backup app's word for a number without a contact.
std::vector<std::optional<std::string>> clean_contact_names(std::span<const std::string_view> names);

}  // namespace orvale::ingest
