/*
 * Orders two query hits: higher score first, then earlier send time, then smaller position; the
 * first component that differs decides.
 */
#include "orvale-ingest/search/rank_order.hpp"

namespace orvale::ingest {

std::partial_ordering compare_query_hits(const QueryHitKey& a, const QueryHitKey& b) noexcept {
  // The operands are swapped so that a higher score compares as less and sorts first.
  if (const auto c = b.score <=> a.score; c != 0) return c;
  if (const auto c = a.sent_at <=> b.sent_at; c != 0) return c;
  return a.position <=> b.position;
}

}  // namespace orvale::ingest
