#pragma once
// The orders of report-message search.
#include <compare>
#include <cstdint>
#include <vector>

#include "orvale-ingest/base/utc_second.hpp"
#include "orvale-ingest/order/compare.hpp"

namespace orvale::ingest {

// The matches of one query: the higher score first, then the earlier message, then the smaller
// position. A hit's place in this order, counted from 1, is its rank. Scores are never negative.
struct QueryHitKey {
  double score = 0;
  UtcSecond sent_at = 0;
  std::uint64_t position = 0;
};
std::partial_ordering compare_query_hits(const QueryHitKey& a, const QueryHitKey& b) noexcept;
template <class T, class KeyOf> void sort_query_hits(std::vector<T>& hits, KeyOf&& key_of) {
  order::stable_sort_by(hits, key_of, compare_query_hits);
}

// All messages of a report's conversations: by time, then conversation number, then message number.
struct ReportMessageKey {
  UtcSecond sent_at = 0;
  std::uint64_t conversation = 0;
  std::uint64_t message = 0;
  auto operator<=>(const ReportMessageKey&) const = default;
};
template <class T, class KeyOf> void sort_report_messages(std::vector<T>& messages, KeyOf&& key_of) {
  order::stable_sort_by_key(messages, key_of);
}

// The result list: by message time, then position.
struct SearchResultKey {
  UtcSecond sent_at = 0;
  std::uint64_t position = 0;
  auto operator<=>(const SearchResultKey&) const = default;
};
template <class T, class KeyOf> void sort_search_results(std::vector<T>& results, KeyOf&& key_of) {
  order::stable_sort_by_key(results, key_of);
}

}  // namespace orvale::ingest
