#include "orvale-ingest/text/contact_names.hpp"

namespace orvale::ingest {

std::optional<std::string> lowest_ranked_contact_name(std::span<const ContactAddress> contacts, std::string_view address) {
  const ContactAddress* best = nullptr;
  for (const ContactAddress& contact : contacts) {
    if (contact.address == address && (best == nullptr || contact.number < best->number)) best = &contact;
  }
  if (best == nullptr) return std::nullopt;
  return best->name;
}

}  // namespace orvale::ingest
