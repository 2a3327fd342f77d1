/*
 * Orders the store's listings with stable sorts, so ties keep their incoming order: saved chats
 * newest import first, linked sources by position and then by key bytes.
 */
#include "orvale-ingest/store/listing_order.hpp"

#include "orvale-ingest/order/compare.hpp"

namespace orvale::ingest {

void sort_saved_chats(std::vector<SavedChat>& chats) {
  order::stable_sort_by_key(chats, [](const SavedChat& c) { return order::Desc<UtcSecond>{c.imported_at}; });
}

void sort_linked_sources(std::vector<LinkedSource>& sources) {
  order::stable_sort_by(sources, [](const LinkedSource& a, const LinkedSource& b) {
    // Position decides first. For example, (1, "b") comes before (2, "a").
    if (const auto c = a.first <=> b.first; c != 0) return c;
    return order::compare_bytes(a.second, b.second);
  });
}

}  // namespace orvale::ingest
