#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/sources/email/mime_headers.hpp"

namespace orvale::ingest {

// One address of an address header: `address` as written (trimmed, case kept, always holding
// "@"), `name` the display name when there is a non-empty one.
struct EmailAddress {
  std::string address;
  std::optional<std::string> name;
  bool operator==(const EmailAddress&) const = default;
};

// One piece of an address list: "Name <address>" by its last "<" and last ">", else the whole
// piece as the address; nothing unless the address holds "@".
std::optional<EmailAddress> parse_address(std::string_view piece);

// The addresses of a header value, cut at "," and ";" outside double quotes and angle brackets.
std::vector<EmailAddress> split_address_list(std::string_view value);

// The addresses of every header of that name (e.g. "to", "cc"), in header order and list order,
// encoded words decoded first.
std::vector<EmailAddress> header_addresses(const std::vector<MailHeader>& headers, std::string_view name);

}  // namespace orvale::ingest
