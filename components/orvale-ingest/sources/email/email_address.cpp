/*
 * Parses address headers. header_addresses decodes the encoded words of each header with the given
 * name. split_address_list cuts the value at separators outside quotes and brackets. parse_address
 * turns each piece into an address and optional display name, dropping pieces without "@".
 */
#include "orvale-ingest/sources/email/email_address.hpp"

#include "orvale-ingest/sources/email/encoded_words.hpp"
#include "orvale-ingest/text/unicode.hpp"

namespace orvale::ingest {

std::optional<EmailAddress> parse_address(std::string_view piece) {
  piece = unicode::trim(piece);
  std::string_view address = piece;
  std::string_view name;
  // The last "<" and last ">" are used, so "a <b> <c@d>" gives name "a <b>" and address "c@d".
  // When ">" comes before "<", the whole piece is the address.
  const std::size_t open = piece.rfind('<');
  const std::size_t close = piece.rfind('>');
  if (open != std::string_view::npos && close != std::string_view::npos && open < close) {
    name = unicode::trim(piece.substr(0, open));
    address = unicode::trim(piece.substr(open + 1, close - open - 1));
  }
  if (address.find('@') == std::string_view::npos) return std::nullopt;
  while (name.starts_with('"')) name.remove_prefix(1);
  while (name.ends_with('"')) name.remove_suffix(1);
  name = unicode::trim(name);
  EmailAddress result{std::string(address), std::nullopt};
  if (!name.empty()) result.name = std::string(name);
  return result;
}

std::vector<EmailAddress> split_address_list(std::string_view value) {
  std::vector<EmailAddress> addresses;
  bool quoted = false;
  bool bracketed = false;
  std::size_t start = 0;
  // Parses value[start, end) and moves `start` past the separator at `end`.
  const auto take = [&](std::size_t end) {
    if (auto address = parse_address(value.substr(start, end - start))) addresses.push_back(std::move(*address));
    start = end + 1;
  };
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == '<') {
      bracketed = true;
    } else if (!quoted && c == '>') {
      bracketed = false;
    } else if (!quoted && !bracketed && (c == ',' || c == ';')) {
      take(i);
    }
  }
  // Takes the final piece. An empty piece after a trailing "," has no "@" and adds nothing.
  take(value.size());
  return addresses;
}

std::vector<EmailAddress> header_addresses(const std::vector<MailHeader>& headers, std::string_view name) {
  std::vector<EmailAddress> addresses;
  for (const MailHeader& header : headers) {
    // Header names are compared exactly, so the caller must pass them in the stored case.
    if (header.name != name) continue;
    for (EmailAddress& address : split_address_list(decode_encoded_words(header.value))) addresses.push_back(std::move(address));
  }
  return addresses;
}

}  // namespace orvale::ingest
