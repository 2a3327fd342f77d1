/*
 * Looks up contact names by exact address text and cleans raw name lists, giving one result per
 * input name.
 */
#include "orvale-ingest/text/contact_names.hpp"

#include "orvale-ingest/text/normalize.hpp"
#include "orvale-ingest/text/unicode.hpp"

namespace orvale::ingest {

std::optional<std::string> lowest_ranked_contact_name(std::span<const ContactAddress> contacts, std::string_view address) {
  const ContactAddress* best = nullptr;
  for (const ContactAddress& contact : contacts) {
    // Addresses match byte for byte, with no normalising; on equal numbers the strict "<" keeps
    // the earlier row.
    if (contact.address == address && (best == nullptr || contact.number < best->number)) best = &contact;
  }
  if (best == nullptr) return std::nullopt;
  return best->name;
}

std::vector<std::optional<std::string>> clean_contact_names(std::span<const std::string_view> names) {
  std::vector<std::optional<std::string>> cleaned;
  cleaned.reserve(names.size());
  for (const std::string_view name : names) {
    const std::string normalized = normalize_text(name);
    const std::string_view trimmed = unicode::trim(normalized);
    if (trimmed.empty() || trimmed == "(Unknown)") {
      // An empty optional keeps the slot, so results stay aligned with names by index.
      cleaned.emplace_back();
    } else {
      cleaned.emplace_back(std::string(trimmed));
    }
  }
  return cleaned;
}

}  // namespace orvale::ingest
