#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvale::ingest {

// One row of the contact table: a contact's number, name and one address text.
struct ContactAddress {
  std::int64_t number = 0;
  std::string name;
  std::string address;
};

// The name of the contact with the smallest number among those with exactly this address text.
std::optional<std::string> lowest_ranked_contact_name(std::span<const ContactAddress> contacts, std::string_view address);

}  // namespace orvale::ingest
